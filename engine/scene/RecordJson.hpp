#pragma once
// Plain records (registered with TypeRegistry::AddRecord) as compact JSON
// text, and back:
//
//   {"canPickChest":true,"currentStat":{"maxDistance":1.5,"speed":3.5}}
//
// One member per field, in declaration order, named as the field; no white
// space; integers in decimal; true/false; floats in the shortest form that
// reads back to the same 32-bit value; nested records as objects; lists as
// arrays ([] when empty); a Guid as its lowercase hyphenated text. Only ASCII
// is written. Reading accepts exactly that form (a Guid in any form
// Guid::Parse takes) and throws RecordJsonError for anything else, so a
// record is either read whole or not at all.
//
// Fields may be bool, int32, float, Guid, registered records and lists of
// int32 or float; other kinds are a fault of the program (std::logic_error).
// JSON has no NaN or infinity: a NaN float is written as 0 and an infinite
// one as the largest float of its sign, so that the text always reads back.
#include "engine/scene/TypeRegistry.hpp"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class RecordJsonError : public std::runtime_error {
public:
    RecordJsonError(std::size_t offset, const std::string& detail, const std::string& field = {})
        : std::runtime_error("at character " + std::to_string(offset) +
                             (field.empty() ? "" : ", field \"" + field + "\"") + ": " + detail),
          offset_(offset), detail_(detail), field_(field) {}
    // Where in the text the fault was found, counted from 0.
    std::size_t Offset() const { return offset_; }
    const std::string& Detail() const { return detail_; }
    // The field whose value it is in ("currentStat.speed"); empty outside values.
    const std::string& Field() const { return field_; }

private:
    std::size_t offset_;
    std::string detail_;
    std::string field_;
};

namespace RecordJson {

std::string Write(const void* record, const TypeInfo& type, const TypeRegistry& registry);
// Reads into `record`, which is left in an unspecified state when it throws.
void Read(std::string_view text, void* record, const TypeInfo& type, const TypeRegistry& registry);

// A list of records as a JSON array.
std::string WriteList(const void* const* records, std::size_t count, const TypeInfo& type,
                      const TypeRegistry& registry);
// Reads a JSON array of records, calling `add` for each (a new default record to fill).
void ReadList(std::string_view text, const TypeInfo& type, const TypeRegistry& registry,
              const std::function<void*()>& add);

const TypeInfo& RequireRecord(std::type_index type, const TypeRegistry& registry);

// The C++ name of a type as written in code ("Game::Items::ArrowData"), for messages.
std::string ReadableTypeName(const std::type_info& type);

template <class T> std::string Write(const T& record, const TypeRegistry& registry) {
    return Write(&record, RequireRecord(typeid(T), registry), registry);
}
template <class T> T Read(std::string_view text, const TypeRegistry& registry) {
    T record{};
    Read(text, &record, RequireRecord(typeid(T), registry), registry);
    return record;
}
template <class T> std::string WriteList(const std::vector<T>& records, const TypeRegistry& registry) {
    std::vector<const void*> pointers;
    pointers.reserve(records.size());
    for (const T& record : records) pointers.push_back(&record);
    return WriteList(pointers.data(), pointers.size(), RequireRecord(typeid(T), registry), registry);
}
template <class T> std::vector<T> ReadList(std::string_view text, const TypeRegistry& registry) {
    std::vector<T> records;
    ReadList(text, RequireRecord(typeid(T), registry), registry, [&]() -> void* { return &records.emplace_back(); });
    return records;
}

} // namespace RecordJson

// The JSON form of one record type and the records nested in it, described
// by their own Describe blocks, for code that has no registry at hand (a
// saveable writing its record). Nested record types must be listed.
template <class Record, class... Nested> class RecordCodec {
public:
    static const TypeRegistry& Types() {
        static const std::unique_ptr<TypeRegistry> registry = [] {
            auto types = std::make_unique<TypeRegistry>();
            (types->AddRecord<Nested>(RecordJson::ReadableTypeName(typeid(Nested))), ...);
            types->AddRecord<Record>(RecordJson::ReadableTypeName(typeid(Record)));
            return types;
        }();
        return *registry;
    }
    static std::string Write(const Record& record) { return RecordJson::Write(record, Types()); }
    static Record Read(std::string_view text) { return RecordJson::Read<Record>(text, Types()); }
    static std::string WriteList(const std::vector<Record>& records) { return RecordJson::WriteList(records, Types()); }
    static std::vector<Record> ReadList(std::string_view text) { return RecordJson::ReadList<Record>(text, Types()); }
};

} // namespace Engine
