/*
 * Parses JSON text into a tree of DataNodes that remember their source line, and gives typed
 * access that throws a DataError with that line when the data does not fit. ParseData feeds the
 * text to nlohmann's SAX parser through CountingIterator, which advances a shared LineCounter.
 * TreeBuilder reads that counter at each event and places the value into the innermost open
 * container. Failures leave as exceptions, so a caller never receives half a tree.
 */
#include "engine/scene/DataNode.hpp"

#include <nlohmann/json.hpp>

#include <cmath>
#include <iterator>
#include <limits>

namespace Engine {

DataNode DataNode::Bool(bool value, int line) {
    DataNode node(Kind::Bool, line);
    node.bool_ = value;
    return node;
}

// Fills float_ too, because AsNumber reads that field. Beyond 2^53 the double is rounded:
// 9007199254740993 reads as 9007199254740992 there, while AsInteger stays exact.
DataNode DataNode::Integer(std::int64_t value, int line) {
    DataNode node(Kind::Integer, line);
    node.integer_ = value;
    node.float_ = static_cast<double>(value);
    return node;
}

DataNode DataNode::Float(double value, int line) {
    DataNode node(Kind::Float, line);
    node.float_ = value;
    return node;
}

DataNode DataNode::Text(std::string value, int line) {
    DataNode node(Kind::Text, line);
    node.text_ = std::move(value);
    return node;
}

// The words are chosen to fit Mismatch's sentence, as in "expected a number, found text".
const char* DataNode::Describe(Kind kind) {
    switch (kind) {
    case Kind::Null: return "null";
    case Kind::Bool: return "true or false";
    case Kind::Integer: return "an integer";
    case Kind::Float: return "a number";
    case Kind::Text: return "text";
    case Kind::Array: return "a list";
    case Kind::Object: return "an object";
    }
    return "?";
}

// Always throws; the accessors rely on that and fall through to their return only when the kind
// fits.
void DataNode::Mismatch(Kind expected) const {
    throw DataError(line_, std::string("expected ") + Describe(expected) + ", found " + Describe());
}

bool DataNode::AsBool() const {
    if (kind_ != Kind::Bool) Mismatch(Kind::Bool);
    return bool_;
}

// There is no conversion from a float: 3.0 in the text is a Float node and fails here, though
// AsNumber takes it.
std::int64_t DataNode::AsInteger() const {
    if (kind_ != Kind::Integer) Mismatch(Kind::Integer);
    return integer_;
}

double DataNode::AsNumber() const {
    if (!IsNumber()) Mismatch(Kind::Float);
    return float_;
}

const std::string& DataNode::AsText() const {
    if (kind_ != Kind::Text) Mismatch(Kind::Text);
    return text_;
}

const std::vector<DataNode>& DataNode::Items() const {
    if (kind_ != Kind::Array) Mismatch(Kind::Array);
    return items_;
}

const std::vector<DataNode::Member>& DataNode::Members() const {
    if (kind_ != Kind::Object) Mismatch(Kind::Object);
    return members_;
}

// Does not check the kind; a node without members simply gives nullptr. Use Get where absence is
// an error.
const DataNode* DataNode::Find(std::string_view key) const {
    for (auto& member : members_)
        if (member.first == key) return &member.second;
    return nullptr;
}

const DataNode& DataNode::Get(std::string_view key) const {
    Members(); // fails for a node that is not an object
    if (const DataNode* found = Find(key)) return *found;
    // Carries the object's own line, as a missing key has none.
    throw DataError(line_, "missing \"" + std::string(key) + "\"");
}

// Stops at the first unknown key in member order and reports the line of its value. A node that is
// not an object fails in Members.
void DataNode::ExpectOnly(std::initializer_list<std::string_view> allowed) const {
    for (auto& [key, value] : Members()) {
        bool known = false;
        for (std::string_view name : allowed) known = known || name == key;
        if (!known) throw DataError(value.Line(), "unknown key \"" + key + "\"");
    }
}

namespace {

// Counts lines as the parser pulls characters, so that every SAX event knows
// the line of the character it last read (a token's last one, or the single
// character a number needs to see its end, which lies on the same line).
struct LineCounter {
    int line = 1;
    bool afterNewline = false;
};

// Copies share one LineCounter, since the parser takes iterators by value. The count is right only
// while a single copy walks the text, once.
class CountingIterator {
public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    CountingIterator() = default;
    CountingIterator(const char* at, LineCounter* counter) : at_(at), counter_(counter) {}
    reference operator*() const { return *at_; }
    CountingIterator& operator++() {
        // Tests the flag left by the previous character before setting it for the one being
        // passed; the other order would count a newline too early.
        if (counter_->afterNewline) ++counter_->line;
        counter_->afterNewline = *at_ == '\n';
        ++at_;
        return *this;
    }
    CountingIterator operator++(int) {
        CountingIterator before = *this;
        ++*this;
        return before;
    }
    bool operator==(const CountingIterator& other) const { return at_ == other.at_; }

private:
    const char* at_ = nullptr;
    LineCounter* counter_ = nullptr;
};

// Builds the DataNode tree from the parser's events.
class TreeBuilder : public nlohmann::json_sax<nlohmann::json> {
public:
    // Keeps a reference, so the counter must outlive the builder.
    explicit TreeBuilder(const LineCounter& counter) : counter_(counter) {}

    DataNode TakeRoot() { return std::move(root_); }

    // Returning true, here and in the other events, tells the parser to go on.
    bool null() override { return Add(DataNode::Null(Line())); }
    bool boolean(bool value) override { return Add(DataNode::Bool(value, Line())); }
    bool number_integer(number_integer_t value) override { return Add(DataNode::Integer(value, Line())); }
    // The parser sends integers without a minus sign here. 9223372036854775807 is the largest that
    // fits; one more throws instead of wrapping to a negative value.
    bool number_unsigned(number_unsigned_t value) override {
        if (value > static_cast<number_unsigned_t>(std::numeric_limits<std::int64_t>::max()))
            throw DataError(Line(), "number out of range");
        return Add(DataNode::Integer(static_cast<std::int64_t>(value), Line()));
    }
    bool number_float(number_float_t value, const string_t&) override {
        if (!std::isfinite(value)) throw DataError(Line(), "number out of range");
        return Add(DataNode::Float(value, Line()));
    }
    bool string(string_t& value) override { return Add(DataNode::Text(std::move(value), Line())); }
    bool binary(binary_t&) override { throw DataError(Line(), "binary values are not JSON text"); }
    bool start_object(std::size_t) override { return Open(DataNode::Object(Line())); }
    bool key(string_t& value) override {
        // A key event comes only inside an object, so open_ is not empty.
        DataNode& object = *open_.back();
        if (object.Find(value)) throw DataError(Line(), "duplicate key \"" + value + "\"" + Enclosing());
        // One string is enough even for nested objects: in {"a":{"b":1}}, "a" is used up when the
        // inner object is placed, before "b" is read.
        pendingKey_ = std::move(value);
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(DataNode::Array(Line())); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) override {
        // The parser's text reads "[json.exception.parse_error.101] parse error at line 3, column 5: why";
        // keep only the why, since the line is ours to report.
        std::string reason = error.what();
        if (std::size_t tag = reason.find("] "); tag != std::string::npos) reason.erase(0, tag + 2);
        // Other errors carry no position and stay whole, such as "number overflow parsing
        // '1e999'".
        if (reason.starts_with("parse error"))
            if (std::size_t colon = reason.find(": "); colon != std::string::npos) reason.erase(0, colon + 2);
        throw DataError(counter_.line, "malformed JSON: " + reason);
    }

private:
    int Line() const { return counter_.line; }

    // Where the open containers are, as far as their keys read so far tell:
    // " in object "Camp/Rock", component MeshRenderer" (names outermost first,
    // the innermost "type" below the last name), or nothing.
    std::string Enclosing() const {
        std::string path, component;
        for (const DataNode* open : open_) {
            if (!open->IsObject()) continue;
            const DataNode* name = open->Find("name");
            const DataNode* type = open->Find("type");
            if (name && name->IsText()) {
                path += (path.empty() ? "" : "/") + name->AsText();
                // A type found further out belongs to an outer level, so a new name discards it.
                component.clear();
            } else if (type && type->IsText()) {
                component = type->AsText();
            }
        }
        std::string where;
        if (!path.empty()) where += " in object \"" + path + "\"";
        if (!component.empty()) where += (where.empty() ? " in component " : ", component ") + component;
        return where;
    }

    // Places a value into the open array or object (or as the root) and returns where it went.
    DataNode* Place(DataNode value) {
        if (open_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        DataNode& parent = *open_.back();
        if (parent.IsArray()) return &parent.Append(std::move(value));
        // Uses the key that key() stored just before this value.
        return &parent.AddMember(std::move(pendingKey_), std::move(value));
    }
    bool Add(DataNode value) {
        Place(std::move(value));
        return true;
    }
    bool Open(DataNode value) {
        // Checked before placing, so exactly kDeepestData containers may be open at once. This
        // also bounds the recursion when the tree is destroyed.
        if (open_.size() >= kDeepestData)
            throw DataError(Line(),
                            "arrays and objects nested deeper than " + std::to_string(kDeepestData) + " levels");
        // Stores the address of the node inside the tree, not of the argument, which has been
        // moved from.
        open_.push_back(Place(std::move(value)));
        return true;
    }
    bool Close() {
        open_.pop_back();
        return true;
    }

    const LineCounter& counter_;
    // open_ points into this tree, so the builder must not be moved while parsing.
    DataNode root_;
    // Containers being filled; a child is added only to the innermost one, so these stay valid.
    std::vector<DataNode*> open_;
    std::string pendingKey_;
};

} // namespace

DataNode ParseData(std::string_view text) {
    LineCounter counter;
    TreeBuilder builder(counter);
    CountingIterator first(text.data(), &counter), last(text.data() + text.size(), &counter);
    // The result needs no check, because parse_error throws. Empty text and anything but
    // whitespace after the root value are errors too.
    nlohmann::json::sax_parse(first, last, &builder);
    return builder.TakeRoot();
}

} // namespace Engine
