#pragma once
// Descriptions the type registry keeps: a type's fields in declaration order,
// its bindable operations, and the names of an enumeration's values.
#include "engine/core/Component.hpp"
#include "engine/scene/Asset.hpp"
#include "engine/scene/ValueType.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace Engine {

enum class TypeCategory : std::uint8_t { GameObject, Component, Asset, Record };

struct FieldInfo {
    std::string name;
    const ValueType* type;
    // From the owner (a pointer to the registered type, as void*) to the field.
    std::function<void*(void*)> address;
    // What is wrong with a value read from data (empty when it is fine); none for most fields.
    std::function<std::string(const void* field)> check;
};

// A public operation that listeners of event hooks can call.
struct OperationInfo {
    std::string name;
    // The decayed parameter types; none, one (a constant or a passed-on
    // argument) or as many as the hook passes on.
    std::vector<const ValueType*> parameters;
    // Calls the operation on `self` (an object of the registered type) with
    // pointers to arguments of the parameter types.
    std::function<void(Object& self, void* const* arguments)> call;
};

struct EnumInfo {
    std::string name;
    std::type_index type;
    std::vector<std::pair<std::string, int>> values;

    std::optional<int> ValueOf(std::string_view valueName) const;
    // The name of a value, or nullptr for a number that has none.
    const std::string* NameOf(int value) const;
};

class TypeInfo {
public:
    TypeInfo(std::string name, TypeCategory category, std::type_index type)
        : name_(std::move(name)), category_(category), type_(type) {}

    const std::string& Name() const { return name_; }
    TypeCategory Category() const { return category_; }
    std::type_index Type() const { return type_; }

    // Base fields first, then the type's own, each in declaration order.
    const std::vector<FieldInfo>& Fields() const { return fields_; }
    const FieldInfo* FindField(std::string_view name) const;
    const std::vector<OperationInfo>& Operations() const { return operations_; }
    const OperationInfo* FindOperation(std::string_view name) const;

    // Objects: whether `object` is of this type (or derived from it), and the
    // address of its fields' owner.
    bool IsInstance(const Object& object) const { return isInstance_ && isInstance_(object); }
    void* OwnerOf(Object& object) const { return ownerOf_(object); }

    // Components and assets: a new default-constructed one; nullptr for an abstract class.
    std::unique_ptr<Component> CreateComponent() const { return createComponent_ ? createComponent_() : nullptr; }
    std::unique_ptr<Asset> CreateAsset() const { return createAsset_ ? createAsset_() : nullptr; }
    bool IsCreatable() const { return createComponent_ || createAsset_; }
    // Records: the value type that reads, writes and copies the record whole.
    const ValueType* RecordType() const { return recordType_; }
    // Components: the slot of the type in the order of Start (Component.hpp); 0 unless it declares one.
    int ExecutionOrder() const { return executionOrder_; }

private:
    template <class T> friend class TypeBuilder;
    friend class TypeRegistry;

    std::string name_;
    TypeCategory category_;
    std::type_index type_;
    std::vector<FieldInfo> fields_;
    std::vector<OperationInfo> operations_;
    bool (*isInstance_)(const Object&) = nullptr;
    void* (*ownerOf_)(Object&) = nullptr;
    std::unique_ptr<Component> (*createComponent_)() = nullptr;
    std::unique_ptr<Asset> (*createAsset_)() = nullptr;
    const ValueType* recordType_ = nullptr;
    int executionOrder_ = 0;
};

} // namespace Engine
