#pragma once
// What the data machinery knows of one C++ value type: how to read it from
// scene data, write it for the state dump and copy it when objects are
// cloned. One ValueType exists per C++ type (ValueTypeOf<U>()).
#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <typeindex>

namespace Engine {

class DataNode;
class ReadContext;
class WriteContext;
class CloneContext;

using Json = nlohmann::ordered_json;

enum class ValueKind : std::uint8_t {
    Bool,
    Int,
    Float,
    Text,
    Enum,
    Vec2,
    Vec3,
    Quat,
    Color,
    ObjectRef,
    ComponentRef,
    AssetRef,
    List,
    Array,
    Record,
    Event
};

struct ValueType {
    ValueKind kind;
    std::type_index type;     // the C++ type of the value
    std::type_index target;   // references: the referenced class; otherwise the same as `type`
    const ValueType* element; // lists and arrays: the element's type
    void* (*create)();
    void (*destroy)(void*);
    void (*read)(const DataNode&, void* value, ReadContext&);
    Json (*write)(const void* value, WriteContext&);
    void (*copy)(const void* from, void* to, CloneContext&);
};

template <class U> const ValueType& ValueTypeOf();

// An owned value of a type known only at run time (the constant argument of a bound listener).
class BoxedValue {
public:
    explicit BoxedValue(const ValueType& type) : type_(&type), value_(type.create()) {}
    ~BoxedValue() { type_->destroy(value_); }
    BoxedValue(const BoxedValue&) = delete;
    BoxedValue& operator=(const BoxedValue&) = delete;

    const ValueType& Type() const { return *type_; }
    void* Get() const { return value_; }

private:
    const ValueType* type_;
    void* value_;
};

} // namespace Engine
