#pragma once
// A parsed JSON value that remembers the line it starts on, so that every
// complaint about scene data can name the line. Objects keep their members in
// file order.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

// A fault in data, found while reading one value. Nested readers add where in
// the value they were (".speed", "[2]"); the loader adds file, object and field.
class DataError : public std::runtime_error {
public:
    DataError(int line, const std::string& detail) : std::runtime_error(detail), line_(line), detail_(detail) {}

    int Line() const { return line_; }
    const std::string& Detail() const { return detail_; }
    // Where inside the value being read: "[2].speed"; empty for the value itself.
    const std::string& Within() const { return within_; }
    void AddFieldContext(std::string_view field) { within_ = "." + std::string(field) + within_; }
    void AddIndexContext(std::size_t index) { within_ = "[" + std::to_string(index) + "]" + within_; }

private:
    int line_;
    std::string detail_;
    std::string within_;
};

class DataNode {
public:
    enum class Kind : std::uint8_t { Null, Bool, Integer, Float, Text, Array, Object };
    using Member = std::pair<std::string, DataNode>;

    DataNode() = default;
    static DataNode Null(int line) { return DataNode(Kind::Null, line); }
    static DataNode Bool(bool value, int line);
    static DataNode Integer(std::int64_t value, int line);
    static DataNode Float(double value, int line);
    static DataNode Text(std::string value, int line);
    static DataNode Array(int line) { return DataNode(Kind::Array, line); }
    static DataNode Object(int line) { return DataNode(Kind::Object, line); }

    Kind GetKind() const { return kind_; }
    int Line() const { return line_; }
    bool IsNull() const { return kind_ == Kind::Null; }
    bool IsBool() const { return kind_ == Kind::Bool; }
    bool IsNumber() const { return kind_ == Kind::Integer || kind_ == Kind::Float; }
    bool IsInteger() const { return kind_ == Kind::Integer; }
    bool IsText() const { return kind_ == Kind::Text; }
    bool IsArray() const { return kind_ == Kind::Array; }
    bool IsObject() const { return kind_ == Kind::Object; }

    // Typed reads; each throws a DataError naming what was found instead.
    bool AsBool() const;
    std::int64_t AsInteger() const;
    double AsNumber() const;
    const std::string& AsText() const;
    const std::vector<DataNode>& Items() const;
    const std::vector<Member>& Members() const;

    // An object's member, or nullptr (also for a node that is not an object).
    const DataNode* Find(std::string_view key) const;
    // An object's member that must be there.
    const DataNode& Get(std::string_view key) const;
    // Fails on the first member whose key is not among `allowed`.
    void ExpectOnly(std::initializer_list<std::string_view> allowed) const;

    DataNode& Append(DataNode item) { return items_.emplace_back(std::move(item)); }
    DataNode& AddMember(std::string key, DataNode value) {
        return members_.emplace_back(std::move(key), std::move(value)).second;
    }

    // "an integer", "text", "a list", ... for messages.
    static const char* Describe(Kind kind);
    const char* Describe() const { return Describe(kind_); }

private:
    DataNode(Kind kind, int line) : kind_(kind), line_(line) {}
    [[noreturn]] void Mismatch(Kind expected) const;

    Kind kind_ = Kind::Null;
    int line_ = 0;
    bool bool_ = false;
    std::int64_t integer_ = 0;
    double float_ = 0;
    std::string text_;
    std::vector<DataNode> items_;
    std::vector<Member> members_;
};

// Arrays and objects nested deeper than this are a fault of the data: every
// reader of the tree (and its destructor) walks it recursively, and a level
// of objects with children takes two.
inline constexpr std::size_t kDeepestData = 256;

// Parses JSON text. Malformed text, duplicate keys, numbers out of range and
// nesting deeper than kDeepestData throw a DataError with the line of the fault.
DataNode ParseData(std::string_view text);

} // namespace Engine
