/*
 * Turns records into compact JSON text and back, led by the field list of their TypeInfo. Writing
 * appends to one string, and reading moves one offset over the text; both go from a record to its
 * field values and recurse where a field is itself a record. The reader takes just the layout the
 * writer makes: members in field order, none left out or added, no whitespace between tokens.
 * Faults in the text become a RecordJsonError with offset and field path, while a type that cannot
 * be stored is a std::logic_error.
 */
#include "engine/scene/RecordJson.hpp"

#include "engine/base/Guid.hpp"
#include "engine/base/CharConv.hpp"
#include "engine/base/JsonText.hpp"

#include <cxxabi.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

namespace Engine::RecordJson {

namespace {

// A GUID field has the Record kind too, so both Value methods ask this before treating the value
// as a nested record.
bool IsGuid(const ValueType& type) { return type.type == std::type_index(typeid(Guid)); }

// A std::logic_error, since the fault lies in the record's declaration and not in the text. The
// catch in Reader::Record lets it pass without adding a field path.
[[noreturn]] void Unsupported(const FieldInfo& field, const TypeInfo& owner) {
    throw std::logic_error("record " + owner.Name() + ": field \"" + field.name +
                           "\" is of a kind a saved record cannot hold");
}

// --------------------------------------------------------------- writing

class Writer {
public:
    Writer(const TypeRegistry& registry, std::string& out) : registry_(registry), out_(out) {}

    // With an Int field "a" of 1 and a Bool field "b" of true this appends {"a":1,"b":true}. The
    // order of type.Fields() is part of the format, because Reader::Record expects the same order;
    // reordering or renaming fields makes text saved earlier unreadable.
    void Record(const void* record, const TypeInfo& type) {
        out_ += '{';
        bool first = true;
        for (const FieldInfo& field : type.Fields()) {
            if (!first) out_ += ',';
            first = false;
            JsonText::AppendString(out_, field.name);
            out_ += ':';
            // The const_cast is there for address(), which is given a mutable pointer; Value only
            // reads through the result.
            Value(field.address(const_cast<void*>(record)), *field.type, field, type);
        }
        out_ += '}';
    }

private:
    void Value(const void* value, const ValueType& type, const FieldInfo& field, const TypeInfo& owner) {
        switch (type.kind) {
        case ValueKind::Bool: out_ += *static_cast<const bool*>(value) ? "true" : "false"; return;
        case ValueKind::Int: JsonText::AppendInt(out_, *static_cast<const std::int32_t*>(value)); return;
        case ValueKind::Float: {
            float number = *static_cast<const float*>(value);
            // JSON has no NaN or infinity, and Reader::Float would refuse them. NaN is written as
            // 0 and an infinity as the largest finite float of its sign, so these values do not
            // come back as they were.
            if (std::isnan(number)) number = 0;
            else if (std::isinf(number))
                number = number > 0 ? std::numeric_limits<float>::max() : std::numeric_limits<float>::lowest();
            JsonText::AppendFloat(out_, number);
            return;
        }
        case ValueKind::List: List(value, *type.element, field, owner); return;
        case ValueKind::Record:
            if (IsGuid(type)) {
                JsonText::AppendString(out_, static_cast<const Guid*>(value)->ToString());
                return;
            }
            Record(value, RequireRecord(type.type, registry_));
            return;
        default: Unsupported(field, owner);
        }
    }

    // E must be the C++ type that element.kind stands for, since the cast of the list pointer is
    // unchecked. List makes that match.
    template <class E>
    void Elements(const void* list, const ValueType& element, const FieldInfo& field, const TypeInfo& owner) {
        out_ += '[';
        bool first = true;
        for (const E& item : *static_cast<const std::vector<E>*>(list)) {
            if (!first) out_ += ',';
            first = false;
            Value(&item, element, field, owner);
        }
        out_ += ']';
    }

    // The element kind is checked before the list is looked at, so an unsupported kind throws even
    // for an empty list.
    void List(const void* list, const ValueType& element, const FieldInfo& field, const TypeInfo& owner) {
        switch (element.kind) {
        case ValueKind::Int: Elements<std::int32_t>(list, element, field, owner); return;
        case ValueKind::Float: Elements<float>(list, element, field, owner); return;
        // std::vector<bool> packs its bits; records and GUIDs in lists are not needed yet.
        default: Unsupported(field, owner);
        }
    }

    const TypeRegistry& registry_;
    std::string& out_;
};

// --------------------------------------------------------------- reading

class Reader {
public:
    // The text is viewed and not copied, so it must outlive the reader.
    Reader(std::string_view text, const TypeRegistry& registry) : text_(text), registry_(registry) {}

    // Values go straight into the record as they are read. When a later field fails, the earlier
    // ones keep their new values, so a caller that needs all or nothing should read into a
    // temporary record.
    void Record(void* record, const TypeInfo& type) {
        Expect('{', "'{' to begin a " + type.Name() + " record");
        bool first = true;
        for (const FieldInfo& field : type.Fields()) {
            if (!first) Expect(',', "',' before \"" + field.name + "\"");
            first = false;
            ExpectName(field.name);
            Expect(':', "':' after \"" + field.name + "\"");
            try {
                Value(field.address(record), *field.type, field, type);
            } catch (const RecordJsonError& error) {
                const std::string inner = error.Field();
                // Each level puts its own field name in front while the error travels outwards. A
                // bad value in field "x" of a record held by field "pos" leaves the inner level as
                // "x" and the outer one as "pos.x". Offset and detail stay those of the innermost
                // fault.
                throw RecordJsonError(error.Offset(), error.Detail(), field.name + (inner.empty() ? "" : "." + inner));
            }
        }
        Expect('}', "'}' to end the " + type.Name() + " record");
    }

    // Calls add once per element, and add must consume exactly that element. For "[]" it is not
    // called at all. After a comma another element is required, so "[1,]" fails inside add, at the
    // bracket.
    template <class Add> void List(Add add, const char* what) {
        Expect('[', std::string("'[' to begin ") + what);
        if (Peek() == ']') {
            ++at_;
            return;
        }
        for (;;) {
            add();
            if (Peek() == ']') {
                ++at_;
                return;
            }
            Expect(',', std::string("',' or ']' in ") + what);
        }
    }

    // Even a newline after the last bracket counts as leftover text and fails.
    void End() {
        if (at_ != text_.size()) Fail("expected the end of the text");
    }

private:
    // Both the offset and the character shown come from at_, so callers set at_ to the place to
    // blame before calling this.
    [[noreturn]] void Fail(const std::string& detail) const {
        std::string found = at_ < text_.size() ? ", found '" + Printable(text_[at_]) + "'" : ", found the end";
        throw RecordJsonError(at_, detail + found);
    }
    static std::string Printable(char c) {
        // Unsigned, so that a byte above 0x7f gives a digit index from 0 to 15 below; a newline is
        // shown as \x0a.
        auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f) return std::string(1, c);
        static const char digits[] = "0123456789abcdef";
        return std::string("\\x") + digits[byte >> 4] + digits[byte & 0xf];
    }

    char Peek() const { return at_ < text_.size() ? text_[at_] : '\0'; }

    void Expect(char c, const std::string& what) {
        if (at_ >= text_.size() || text_[at_] != c) Fail("expected " + what);
        ++at_;
    }

    void ExpectName(const std::string& name) {
        std::size_t start = at_;
        // The length test comes first and keeps the indexing in range. The name "hp" needs four
        // characters, its two letters and two quotes, and at_ then moves on by four.
        bool matches = text_.size() - at_ >= name.size() + 2 && text_[at_] == '"' &&
                       text_.compare(at_ + 1, name.size(), name) == 0 && text_[at_ + 1 + name.size()] == '"';
        if (!matches) Fail("expected the member \"" + name + "\"");
        at_ = start + name.size() + 2;
    }

    void Value(void* value, const ValueType& type, const FieldInfo& field, const TypeInfo& owner) {
        switch (type.kind) {
        case ValueKind::Bool: *static_cast<bool*>(value) = Bool(); return;
        case ValueKind::Int: *static_cast<std::int32_t*>(value) = Int(); return;
        case ValueKind::Float: *static_cast<float*>(value) = Float(); return;
        case ValueKind::List: ListValue(value, *type.element, field, owner); return;
        case ValueKind::Record:
            if (IsGuid(type)) {
                *static_cast<Guid*>(value) = GuidValue();
                return;
            }
            Record(value, RequireRecord(type.type, registry_));
            return;
        default: Unsupported(field, owner);
        }
    }

    template <class E>
    void Elements(void* list, const ValueType& element, const FieldInfo& field, const TypeInfo& owner) {
        auto& items = *static_cast<std::vector<E>*>(list);
        // Old elements are dropped before the first new one is parsed, so a failed read does not
        // bring them back.
        items.clear();
        // The element is added first and then filled in place. Its address is used only during
        // that one Value call, so a later growth of the vector does no harm.
        List([&] { Value(&items.emplace_back(), element, field, owner); }, "a list");
    }

    void ListValue(void* list, const ValueType& element, const FieldInfo& field, const TypeInfo& owner) {
        switch (element.kind) {
        case ValueKind::Int: Elements<std::int32_t>(list, element, field, owner); return;
        case ValueKind::Float: Elements<float>(list, element, field, owner); return;
        default: Unsupported(field, owner);
        }
    }

    bool Bool() {
        // What follows the word is not looked at here: "truex" passes and fails at the next
        // expected comma or bracket.
        if (text_.substr(at_, 4) == "true") {
            at_ += 4;
            return true;
        }
        if (text_.substr(at_, 5) == "false") {
            at_ += 5;
            return false;
        }
        Fail("expected true or false");
    }

    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

    // The extent of a JSON number at the current place, and whether it has a fraction or exponent.
    std::pair<std::string_view, bool> NumberToken() {
        std::size_t start = at_, i = at_;
        auto digits = [&] {
            std::size_t from = i;
            while (i < text_.size() && IsDigit(text_[i])) ++i;
            return i - from;
        };
        if (i < text_.size() && text_[i] == '-') ++i;
        std::size_t integerStart = i;
        std::size_t integerDigits = digits();
        if (integerDigits == 0) Fail("expected a number");
        // "0" and "0.5" pass, while "-012" has three integer digits starting with 0 and fails at
        // that zero, after the sign.
        if (integerDigits > 1 && text_[integerStart] == '0') {
            at_ = integerStart;
            Fail("expected a number without leading zeros");
        }
        bool real = false;
        if (i < text_.size() && text_[i] == '.') {
            real = true;
            ++i;
            if (digits() == 0) {
                at_ = i;
                Fail("expected digits after the decimal point");
            }
        }
        if (i < text_.size() && (text_[i] == 'e' || text_[i] == 'E')) {
            real = true;
            ++i;
            if (i < text_.size() && (text_[i] == '+' || text_[i] == '-')) ++i;
            if (digits() == 0) {
                at_ = i;
                Fail("expected digits in the exponent");
            }
        }
        // Only a complete token moves at_. Int and Float still remember its start, to point there
        // when the value does not fit.
        at_ = i;
        return {text_.substr(start, i - start), real};
    }

    std::int32_t Int() {
        std::size_t start = at_;
        auto [token, real] = NumberToken();
        std::int32_t number = 0;
        auto result = FromChars(token.data(), token.data() + token.size(), number);
        // "1.0" and "1e3" are refused for their form, though their values are whole; 2147483648 is
        // refused for its size.
        if (real || result.ec != std::errc{}) {
            at_ = start;
            Fail(real ? "expected an integer" : "expected an integer that fits in 32 bits");
        }
        return number;
    }

    float Float() {
        std::size_t start = at_;
        auto [token, real] = NumberToken();
        float number = 0;
        auto result = FromChars(token.data(), token.data() + token.size(), number);
        if (result.ec != std::errc{} || !std::isfinite(number)) {
            at_ = start;
            Fail("expected a number that fits in a 32-bit float");
        }
        return number;
    }

    Guid GuidValue() {
        std::size_t start = at_;
        Expect('"', "a GUID in quotes");
        // Escapes are not interpreted, so the first quote found ends the GUID. Without one, guid
        // stays empty and the failure below reports it at the opening quote.
        std::size_t close = text_.find('"', at_);
        std::optional<Guid> guid;
        if (close != std::string_view::npos) guid = Guid::Parse(text_.substr(at_, close - at_));
        if (!guid) {
            at_ = start;
            Fail("expected a GUID in quotes");
        }
        at_ = close + 1;
        return *guid;
    }

    std::string_view text_;
    const TypeRegistry& registry_;
    // Offset of the next unread character. It does not pass text_.size(), which the subtraction in
    // ExpectName relies on.
    std::size_t at_ = 0;
};

} // namespace

std::string ReadableTypeName(const std::type_info& type) {
    // The compilers this game is built with (GCC, Clang, Emscripten) store mangled names.
    int status = 0;
    // __cxa_demangle returns a buffer from malloc, hence std::free as the deleter. The name is
    // copied out before the buffer goes, and if demangling fails the mangled name is returned.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

const TypeInfo& RequireRecord(std::type_index type, const TypeRegistry& registry) {
    const TypeInfo* info = registry.Find(type);
    // A type registered under another category is refused just like an unregistered one.
    if (!info || info->Category() != TypeCategory::Record)
        throw std::logic_error("the record type " + registry.NameOf(type) + " is not registered");
    return *info;
}

std::string Write(const void* record, const TypeInfo& type, const TypeRegistry& registry) {
    std::string out;
    Writer(registry, out).Record(record, type);
    return out;
}

// `record` must point to an object of the type that `type` describes. Trailing text is found only
// after the record has been filled.
void Read(std::string_view text, void* record, const TypeInfo& type, const TypeRegistry& registry) {
    Reader reader(text, registry);
    reader.Record(record, type);
    reader.End();
}

// `records` is an array of `count` pointers, each to one record of `type`. A count of 0 gives
// "[]".
std::string WriteList(const void* const* records, std::size_t count, const TypeInfo& type,
                      const TypeRegistry& registry) {
    std::string out = "[";
    Writer writer(registry, out);
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) out += ',';
        writer.Record(records[i], type);
    }
    out += ']';
    return out;
}

void ReadList(std::string_view text, const TypeInfo& type, const TypeRegistry& registry,
              const std::function<void*()>& add) {
    Reader reader(text, registry);
    // add() supplies the storage for an element before its text is parsed, and the pointer must
    // stay valid until that element is read. If the text turns out bad, the elements added so far
    // remain, the last perhaps half filled, for the caller to discard.
    reader.List([&] { reader.Record(add(), type); }, "a list of records");
    reader.End();
}

} // namespace Engine::RecordJson
