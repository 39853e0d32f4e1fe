/*
 * Fills objects and records from data nodes, writes them back as JSON and copies them field by
 * field. The three field walkers hand each registered field to the functions of its ValueType; for
 * a nested record those come back to the walkers, so depth is handled by recursion, with the
 * registry reached through the context. Bad data throws DataError with a line, and each level adds
 * its field name as the error passes. An unregistered record met while writing or copying throws
 * std::logic_error instead.
 */
#include "engine/scene/ValueCodec.hpp"

#include "engine/scene/TypeRegistry.hpp"

#include <cfloat>
#include <stdexcept>
#include <cmath>
#include <limits>

namespace Engine {

// Walks the members of the data, not the fields of the type, so a field the data leaves out keeps
// the value the owner already had. The check runs on the field after the value is stored, so a
// refused value is already in the owner when the error leaves.
void ReadFields(const DataNode& fields, void* owner, const TypeInfo& type, ReadContext& context) {
    for (auto& [name, value] : fields.Members()) {
        const FieldInfo* field = type.FindField(name);
        if (!field) throw DataError(value.Line(), type.Name() + " has no field \"" + name + "\"");
        try {
            field->type->read(value, field->address(owner), context);
            if (field->check)
                if (std::string wrong = field->check(field->address(owner)); !wrong.empty())
                    throw DataError(value.Line(), wrong);
        } catch (DataError& error) {
            // The error is caught by reference and rethrown as the same object, so the names pile
            // up from the inside out: a bad "Count" in the first record of a list "Items" collects
            // "Count", then index 0, then "Items".
            error.AddFieldContext(name);
            throw;
        }
    }
}

Json WriteFields(const void* owner, const TypeInfo& type, WriteContext& context) {
    Json fields = Json::object();
    // The const_cast is needed because address takes and returns plain void pointers; write
    // receives the field as const again. Every field is written, also one that still has its
    // default.
    for (const FieldInfo& field : type.Fields())
        fields[field.name] = field.type->write(field.address(const_cast<void*>(owner)), context);
    return fields;
}

// Both pointers must point at an object of exactly the type described by `type`, since the same
// address functions are applied to each.
void CopyFields(const void* from, void* to, const TypeInfo& type, CloneContext& context) {
    for (const FieldInfo& field : type.Fields())
        field.type->copy(field.address(const_cast<void*>(from)), field.address(to), context);
}

namespace detail {

namespace {
// For reading: the fault carries the line of the data that needed the record. A class registered
// under another category is refused like an unregistered one.
const TypeInfo& RecordInfo(int line, std::type_index type, const TypeRegistry& registry) {
    const TypeInfo* info = registry.Find(type);
    if (!info || info->Category() != TypeCategory::Record)
        throw DataError(line, "the record type " + registry.NameOf(type) + " is not registered");
    return *info;
}

const EnumInfo& EnumOf(int line, std::type_index type, const TypeRegistry& registry) {
    const EnumInfo* info = registry.FindEnum(type);
    if (!info) throw DataError(line, "the enumeration " + registry.NameOf(type) + " is not registered");
    return *info;
}

std::vector<float> ReadFloats(const DataNode& node, std::size_t least, std::size_t most, const char* what) {
    const auto& items = node.Items();
    if (items.size() < least || items.size() > most) {
        // The "or" wording fits only ranges of two neighbouring counts: 3 and 4 give "3 or 4".
        std::string count =
            least == most ? std::to_string(least) : std::to_string(least) + " or " + std::to_string(most);
        throw DataError(node.Line(),
                        std::string(what) + " needs " + count + " numbers, found " + std::to_string(items.size()));
    }
    std::vector<float> values;
    for (auto& item : items) values.push_back(ReadFloat(item));
    return values;
}
} // namespace

std::int32_t ReadInt32(const DataNode& node) {
    std::int64_t value = node.AsInteger();
    // The range is tested on the 64-bit value, before narrowing could change it: 2147483647
    // passes, 2147483648 is an error.
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        throw DataError(node.Line(), "integer " + std::to_string(value) + " is out of the 32-bit range");
    return static_cast<std::int32_t>(value);
}

float ReadFloat(const DataNode& node) {
    double value = node.AsNumber();
    // Converting a double beyond the float range is undefined behaviour, so 1e39 must be stopped
    // before the cast. Precision beyond that of a float is dropped silently.
    if (std::fabs(value) > FLT_MAX) throw DataError(node.Line(), "number is out of the float range");
    return static_cast<float>(value);
}

std::string ReadText(const DataNode& node) { return node.AsText(); }

Vec2 ReadVec2(const DataNode& node) {
    auto v = ReadFloats(node, 2, 2, "a 2D vector");
    return {v[0], v[1]};
}

Vec3 ReadVec3(const DataNode& node) {
    auto v = ReadFloats(node, 3, 3, "a 3D vector");
    return {v[0], v[1], v[2]};
}

Quat ReadRotation(const DataNode& node) {
    auto v = ReadFloats(node, 3, 3, "a rotation (Euler degrees)");
    return FromEuler({v[0], v[1], v[2]});
}

Color ReadColor(const DataNode& node) {
    auto v = ReadFloats(node, 3, 4, "a colour");
    // The fourth number may be left out and is then 1: [1, 0.5, 0] reads as {1, 0.5, 0, 1}. Write
    // puts out all four.
    return {v[0], v[1], v[2], v.size() == 4 ? v[3] : 1.0f};
}

Json WriteFloats(const float* values, std::size_t count) {
    Json list = Json::array();
    for (std::size_t i = 0; i < count; ++i) list.push_back(values[i]);
    return list;
}

// Several sets of Euler angles describe the same rotation, so the numbers written may differ from
// those once read. Passing &euler.x relies on the three floats of Vec3 lying next to each other.
Json WriteRotation(const Quat& rotation) {
    Vec3 euler = ToEuler(rotation);
    return WriteFloats(&euler.x, 3);
}

// Accepts a registered name or a number that has a name. Numbers are not combined as flags: with
// only 1 and 2 registered, 3 is an error.
int ReadEnum(const DataNode& node, std::type_index type, ReadContext& context) {
    const EnumInfo& info = EnumOf(node.Line(), type, context.Registry());
    if (node.IsText()) {
        if (auto value = info.ValueOf(node.AsText())) return *value;
        throw DataError(node.Line(), info.name + " has no value \"" + node.AsText() + "\"");
    }
    if (!node.IsInteger())
        throw DataError(node.Line(),
                        "expected a value of " + info.name + " (a name or a number), found " + node.Describe());
    std::int32_t number = ReadInt32(node);
    if (!info.NameOf(number)) throw DataError(node.Line(), info.name + " has no value " + std::to_string(number));
    return number;
}

// More lenient than reading: an unregistered enumeration or a value without a name is written as
// its number instead of throwing.
Json WriteEnum(int value, std::type_index type, WriteContext& context) {
    const EnumInfo* info = context.Registry().FindEnum(type);
    const std::string* name = info ? info->NameOf(value) : nullptr;
    return name ? Json(*name) : Json(value);
}

// Fills the record in place and touches only the fields named in the data, so the caller decides
// what the others start from.
void ReadRecord(const DataNode& node, void* record, std::type_index type, ReadContext& context) {
    const TypeInfo& info = RecordInfo(node.Line(), type, context.Registry());
    if (!node.IsObject())
        throw DataError(node.Line(), "expected a " + info.Name() + " record (an object), found " + node.Describe());
    ReadFields(node, record, info, context);
}

// Data could not have filled a record of an unregistered type, so meeting one
// when writing or copying is a fault of the program.
static const TypeInfo& RegisteredRecord(std::type_index type, const TypeRegistry& registry) {
    const TypeInfo* info = registry.Find(type);
    if (!info || info->Category() != TypeCategory::Record)
        throw std::logic_error("the record type " + registry.NameOf(type) + " is not registered");
    return *info;
}

Json WriteRecord(const void* record, std::type_index type, WriteContext& context) {
    return WriteFields(record, RegisteredRecord(type, context.Registry()), context);
}

void CopyRecord(const void* from, void* to, std::type_index type, CloneContext& context) {
    CopyFields(from, to, RegisteredRecord(type, context.Registry()), context);
}

// Read loops over the entries of the data, so this must pass before the loop; a longer list would
// otherwise write past the end of a std::array.
void CheckListLength(const DataNode& node, std::size_t length) {
    std::size_t found = node.Items().size();
    if (found != length)
        throw DataError(node.Line(), "expected a list of exactly " + std::to_string(length) + " entries, found " +
                                         std::to_string(found));
}

// A type of the wrong category gets the same message as a missing one: a component's name where an
// asset is wanted is an "unknown asset type".
const TypeInfo& TypeNamed(const DataNode& node, TypeCategory category, const TypeRegistry& registry) {
    const TypeInfo* type = registry.Find(node.AsText());
    if (!type || type->Category() != category)
        throw DataError(node.Line(), std::string("unknown ") +
                                         (category == TypeCategory::Asset ? "asset" : "component") + " type \"" +
                                         node.AsText() + "\"");
    return *type;
}

void FailMissingComponent(const DataNode& node, const GameObject& object, std::type_index type, ReadContext& context) {
    throw DataError(node.Line(),
                    "object \"" + object.Path() + "\" has no " + context.Registry().NameOf(type) + " component");
}

void FailAssetType(const DataNode& node, const Asset& asset, std::type_index type, ReadContext& context) {
    // TypeOf looks up the asset's most derived class, which may be unregistered even if a base of
    // it is registered; the message then says "unknown".
    const TypeInfo* actual = context.Registry().TypeOf(asset);
    throw DataError(node.Line(), "asset \"" + asset.GetName() + "\" is of type " +
                                     (actual ? actual->Name() : std::string("unknown")) + ", not " +
                                     context.Registry().NameOf(type));
}

} // namespace detail

std::string DescribeType(const ValueType& type, const TypeRegistry& registry) {
    switch (type.kind) {
    case ValueKind::Bool: return "bool";
    case ValueKind::Int: return "int32";
    case ValueKind::Float: return "float";
    case ValueKind::Text: return "text";
    case ValueKind::Vec2: return "Vec2";
    case ValueKind::Vec3: return "Vec3";
    case ValueKind::Quat: return "rotation";
    case ValueKind::Color: return "colour";
    case ValueKind::ObjectRef:
    case ValueKind::ComponentRef:
    case ValueKind::AssetRef: return "a reference to " + registry.NameOf(type.target);
    case ValueKind::List:
    // Recurses into the element type, giving for example "a list of a reference to Inventory". The
    // fixed length of an array is not mentioned.
    case ValueKind::Array: return "a list of " + DescribeType(*type.element, registry);
    case ValueKind::Event: return "an event hook";
    // These two have no fixed wording and leave the switch to be described by their registered
    // name.
    case ValueKind::Enum:
    case ValueKind::Record: break;
    }
    return registry.NameOf(type.type);
}

Json WriteContext::DescribeObject(const GameObject& object) const { return object.Path(); }

} // namespace Engine
