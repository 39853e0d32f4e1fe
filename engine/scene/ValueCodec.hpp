/*
 * Chooses at compile time, from a field's C++ type alone, how its value is read, written, copied,
 * created and destroyed, and packs these functions into one ValueType that works through void
 * pointers. KindOf sorts the type into a kind, and Read, Write and Copy branch on it, calling
 * themselves for list elements. Records and event hooks pass to non-template functions; a record's
 * fields are then found in the registry, and their ValueTypes lead back to these templates. The
 * void pointers are cast without a check, so each must point at exactly the type its ValueType was
 * made for.
 */
#pragma once
// Reading, writing and copying of every kind of field value: bool, int32,
// float, text, registered enumerations, Vec2, Vec3, Quat (Euler degrees in
// data), Color, references to objects, components and assets, std::vector and
// std::array of these, registered plain records and event hooks.
#include "engine/core/GameObject.hpp"
#include "engine/math/Color.hpp"
#include "engine/math/MathUtil.hpp"
#include "engine/scene/Asset.hpp"
#include "engine/scene/DataNode.hpp"
#include "engine/scene/EventBase.hpp"
#include "engine/scene/ValueContext.hpp"
#include "engine/scene/ValueType.hpp"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace Engine {

// A declaration is enough here, as TypeInfo is only passed by reference.
class TypeInfo;
// The underlying type must stay the same as in the definition in TypeInfo.hpp, or the two
// declarations conflict.
enum class TypeCategory : std::uint8_t;

// The reflected fields of one object or record (`owner` points at the registered type).
// Reading takes an object of field names; each member must name a field.
void ReadFields(const DataNode& fields, void* owner, const TypeInfo& type, ReadContext& context);
Json WriteFields(const void* owner, const TypeInfo& type, WriteContext& context);
void CopyFields(const void* from, void* to, const TypeInfo& type, CloneContext& context);

// "int32", "TypeItems", "a reference to Inventory", ... for messages.
std::string DescribeType(const ValueType& type, const TypeRegistry& registry);

namespace detail {

// Void marks a type that is not a Ref; KindOf and TargetOf test for it.
template <class U> struct RefTarget { using type = void; };
template <class T> struct RefTarget<Ref<T>> { using type = T; };
template <class U> struct IsVector : std::false_type {};
template <class E, class A> struct IsVector<std::vector<E, A>> : std::true_type {};
template <class U> struct IsArray : std::false_type {};
template <class E, std::size_t N> struct IsArray<std::array<E, N>> : std::true_type {};

// Non-template halves (ValueCodec.cpp).
std::int32_t ReadInt32(const DataNode& node);
float ReadFloat(const DataNode& node);
std::string ReadText(const DataNode& node);
Vec2 ReadVec2(const DataNode& node);
Vec3 ReadVec3(const DataNode& node);
Quat ReadRotation(const DataNode& node);
Color ReadColor(const DataNode& node);
// `values` must point at `count` floats lying next to each other; Write passes the address of a
// vector's or colour's first component.
Json WriteFloats(const float* values, std::size_t count);
Json WriteRotation(const Quat& rotation);
int ReadEnum(const DataNode& node, std::type_index type, ReadContext& context);
Json WriteEnum(int value, std::type_index type, WriteContext& context);
void ReadRecord(const DataNode& node, void* record, std::type_index type, ReadContext& context);
Json WriteRecord(const void* record, std::type_index type, WriteContext& context);
void CopyRecord(const void* from, void* to, std::type_index type, CloneContext& context);
void CheckListLength(const DataNode& node, std::size_t length);
// The component or asset type a text node names, or a DataError.
const TypeInfo& TypeNamed(const DataNode& node, TypeCategory category, const TypeRegistry& registry);
// Being noreturn matters to callers such as Read, which go on after the call as if the component
// or asset had been found.
[[noreturn]] void FailMissingComponent(const DataNode& node, const GameObject& object, std::type_index type,
                                       ReadContext& context);
[[noreturn]] void FailAssetType(const DataNode& node, const Asset& asset, std::type_index type, ReadContext& context);
// `arguments` holds the value types of what the hook passes on. Read supplies them from
// U::ArgumentTypes(), since a plain function cannot see the hook's template parameters.
void ReadEvent(const DataNode& node, EventBase& event, std::span<const ValueType* const> arguments,
               ReadContext& context);
Json WriteEvent(const EventBase& event, WriteContext& context);
void CopyEvent(const EventBase& from, EventBase& to, CloneContext& context);

// The order of the tests matters: Record is the fallback for any default-constructible class, so
// text, vectors, references, lists and event hooks must be recognised before it. The match is
// exact, so of the integer types only int32 is taken; a 64-bit integer or a double fails to
// compile at the last assertion.
template <class U> constexpr ValueKind KindOf() {
    if constexpr (std::is_same_v<U, bool>) return ValueKind::Bool;
    else if constexpr (std::is_same_v<U, std::int32_t>) return ValueKind::Int;
    else if constexpr (std::is_same_v<U, float>) return ValueKind::Float;
    else if constexpr (std::is_same_v<U, std::string>) return ValueKind::Text;
    else if constexpr (std::is_enum_v<U>) return ValueKind::Enum;
    else if constexpr (std::is_same_v<U, Vec2>) return ValueKind::Vec2;
    else if constexpr (std::is_same_v<U, Vec3>) return ValueKind::Vec3;
    else if constexpr (std::is_same_v<U, Quat>) return ValueKind::Quat;
    else if constexpr (std::is_same_v<U, Color>) return ValueKind::Color;
    else if constexpr (!std::is_void_v<typename RefTarget<U>::type>) {
        using T = typename RefTarget<U>::type;
        // The base class tests below need the full definition of T, so a forward declaration of
        // the target is not enough where such a field is registered.
        if constexpr (std::is_same_v<T, GameObject>) return ValueKind::ObjectRef;
        else if constexpr (std::is_base_of_v<Component, T>) return ValueKind::ComponentRef;
        else {
            static_assert(std::is_base_of_v<Asset, T>, "Ref fields point at GameObject, a component or an asset");
            return ValueKind::AssetRef;
        }
    } else if constexpr (IsVector<U>::value) return ValueKind::List;
    else if constexpr (IsArray<U>::value) return ValueKind::Array;
    else if constexpr (std::is_base_of_v<EventBase, U>) return ValueKind::Event;
    else {
        // Default construction is required because list elements are built as value_type{} and the
        // ValueType creates values with new U().
        static_assert(std::is_class_v<U> && std::is_default_constructible_v<U>,
                      "a field is a bool, int32, float, text, enumeration, vector, rotation, colour, "
                      "reference, list, array, event hook or plain record");
        return ValueKind::Record;
    }
}

// For Ref<Inventory> this is Inventory, which messages name as the target; for other types it is
// the type itself.
template <class U> std::type_index TargetOf() {
    if constexpr (!std::is_void_v<typename RefTarget<U>::type>) return typeid(typename RefTarget<U>::type);
    else return typeid(U);
}

// Stores the value of a node in `value` or throws DataError. Null is accepted for references and
// clears them; for the other kinds the node goes straight to their own reader. After an error
// `value` may be partly filled, as lists and records are filled in place.
template <class U> void Read(const DataNode& node, U& value, ReadContext& context) {
    constexpr ValueKind kind = KindOf<U>();
    if constexpr (kind == ValueKind::Bool) value = node.AsBool();
    else if constexpr (kind == ValueKind::Int) value = ReadInt32(node);
    else if constexpr (kind == ValueKind::Float) value = ReadFloat(node);
    else if constexpr (kind == ValueKind::Text) value = ReadText(node);
    else if constexpr (kind == ValueKind::Enum) value = static_cast<U>(ReadEnum(node, typeid(U), context));
    else if constexpr (kind == ValueKind::Vec2) value = ReadVec2(node);
    else if constexpr (kind == ValueKind::Vec3) value = ReadVec3(node);
    else if constexpr (kind == ValueKind::Quat) value = ReadRotation(node);
    else if constexpr (kind == ValueKind::Color) value = ReadColor(node);
    else if constexpr (kind == ValueKind::ObjectRef) value = node.IsNull() ? nullptr : &context.ResolveObject(node);
    else if constexpr (kind == ValueKind::ComponentRef) {
        using T = typename RefTarget<U>::type;
        // Cleared first, so that a reference that cannot be resolved ends as null rather than
        // keeping its earlier target.
        value = nullptr;
        if (node.IsNull()) return;
        GameObject& object = context.ResolveObject(node);
        // The data names only the object; the component is the first one in its list that is a T
        // or derived from T.
        for (auto& component : object.Components())
            if (auto* typed = dynamic_cast<T*>(component.get())) {
                value = typed;
                return;
            }
        FailMissingComponent(node, object, typeid(T), context);
    } else if constexpr (kind == ValueKind::AssetRef) {
        using T = typename RefTarget<U>::type;
        value = nullptr;
        if (node.IsNull()) return;
        Asset& asset = context.ResolveAsset(node);
        // The asset is found without regard to T, so its class is checked here; a class derived
        // from T is accepted.
        auto* typed = dynamic_cast<T*>(&asset);
        if (!typed) FailAssetType(node, asset, typeid(T), context);
        value = typed;
    } else if constexpr (kind == ValueKind::List || kind == ValueKind::Array) {
        const auto& items = node.Items();
        // A list takes the length of the data and loses its old entries, while an array has a
        // fixed length that the data must match.
        if constexpr (kind == ValueKind::List) value.assign(items.size(), typename U::value_type{});
        else CheckListLength(node, value.size());
        for (std::size_t i = 0; i < items.size(); ++i) {
            try {
                // Each entry is read into a fresh element, so record fields missing from the data
                // get the record's defaults, in arrays too, and not what the slot held before. The
                // local is also needed for std::vector<bool>, whose value[i] is a proxy that
                // cannot bind to bool&.
                typename U::value_type element{};
                Read(items[i], element, context);
                value[i] = std::move(element);
            } catch (DataError& error) {
                // Adds the position, counted from 0, to the error and passes the same error on to
                // the enclosing field.
                error.AddIndexContext(i);
                throw;
            }
        }
    } else if constexpr (kind == ValueKind::Event) ReadEvent(node, value, U::ArgumentTypes(), context);
    else ReadRecord(node, &value, typeid(U), context);
}

// Produces the form that Read takes: rotations as Euler angles, enumerations by name where they
// have one, and an empty reference as null. A component is written as its object, because Read
// finds it again by the type of the field.
template <class U> Json Write(const U& value, WriteContext& context) {
    constexpr ValueKind kind = KindOf<U>();
    if constexpr (kind == ValueKind::Bool || kind == ValueKind::Int || kind == ValueKind::Float ||
                  kind == ValueKind::Text)
        return Json(value);
    else if constexpr (kind == ValueKind::Enum) return WriteEnum(static_cast<int>(value), typeid(U), context);
    else if constexpr (kind == ValueKind::Vec2) return WriteFloats(&value.x, 2);
    else if constexpr (kind == ValueKind::Vec3) return WriteFloats(&value.x, 3);
    else if constexpr (kind == ValueKind::Quat) return WriteRotation(value);
    else if constexpr (kind == ValueKind::Color) return WriteFloats(&value.r, 4);
    else if constexpr (kind == ValueKind::ObjectRef) return value ? context.DescribeObject(*value) : Json();
    else if constexpr (kind == ValueKind::ComponentRef)
        return value ? context.DescribeObject(value->GetGameObject()) : Json();
    else if constexpr (kind == ValueKind::AssetRef) return value ? Json(value->GetName()) : Json();
    else if constexpr (kind == ValueKind::List || kind == ValueKind::Array) {
        Json list = Json::array();
        for (const auto& element : value) list.push_back(Write(element, context));
        return list;
    } else if constexpr (kind == ValueKind::Event) return WriteEvent(value, context);
    else return WriteRecord(&value, typeid(U), context);
}

// Object and component references go through context.Map, so that a clone can refer to its own
// copies. Asset references take the plain assignment at the end and keep naming the same asset.
// `from` and `to` must be different values, since a list in `to` is reset before `from` is read.
template <class U> void Copy(const U& from, U& to, CloneContext& context) {
    constexpr ValueKind kind = KindOf<U>();
    if constexpr (kind == ValueKind::ObjectRef || kind == ValueKind::ComponentRef) {
        using T = typename RefTarget<U>::type;
        // The cast is not checked at run time, so what Map returns must be a T or null.
        to = static_cast<T*>(context.Map(from.Get()));
    } else if constexpr (kind == ValueKind::List || kind == ValueKind::Array) {
        if constexpr (kind == ValueKind::List) to.assign(from.size(), typename U::value_type{});
        for (std::size_t i = 0; i < from.size(); ++i) {
            // Copied by way of a local for the same reason as in Read: an element of
            // std::vector<bool> cannot be passed as a bool&. Going through Copy rather than
            // assigning the whole list lets references inside the elements be mapped.
            typename U::value_type element{};
            Copy(from[i], element, context);
            to[i] = std::move(element);
        }
    } else if constexpr (kind == ValueKind::Event) CopyEvent(from, to, context);
    else if constexpr (kind == ValueKind::Record) CopyRecord(&from, &to, typeid(U), context);
    else to = from;
}

// Declared ahead because it and ValueTypeOf call each other; its definition has to follow
// ValueTypeOf.
template <class U> const ValueType* ElementOf();

} // namespace detail

// Gives the one ValueType of U, built on the first call and kept until the program ends, so fields
// and operations can store its address. A record type need not be registered yet at this point,
// since its fields are looked up only when a value is read, written or copied.
template <class U> const ValueType& ValueTypeOf() {
    // The initialisers follow the member order of ValueType. What the creating function returns
    // belongs to the caller and must be released by the deleting function of the same ValueType,
    // as a void pointer does not know its type.
    static const ValueType type{
        detail::KindOf<U>(),
        typeid(U),
        detail::TargetOf<U>(),
        detail::ElementOf<U>(),
        []() -> void* { return new U(); },
        [](void* value) { delete static_cast<U*>(value); },
        [](const DataNode& node, void* value, ReadContext& context) {
            detail::Read(node, *static_cast<U*>(value), context);
        },
        [](const void* value, WriteContext& context) { return detail::Write(*static_cast<const U*>(value), context); },
        [](const void* from, void* to, CloneContext& context) {
            detail::Copy(*static_cast<const U*>(from), *static_cast<U*>(to), context);
        },
    };
    return type;
}

// Building the type of a list builds that of its elements first: a vector of vectors of int32 goes
// down two levels and stops at int32, whose element is nullptr.
template <class U> const ValueType* detail::ElementOf() {
    if constexpr (IsVector<U>::value || IsArray<U>::value) return &ValueTypeOf<typename U::value_type>();
    else return nullptr;
}

} // namespace Engine
