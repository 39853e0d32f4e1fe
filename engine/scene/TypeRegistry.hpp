#pragma once
// The type registry: every component, plain record, asset and enumeration
// that scene data may name, registered explicitly by name. Each module offers
// one `void RegisterXxxTypes(Engine::TypeRegistry&)`; RegisterEngineTypes
// (engine/RegisterEngineTypes.hpp) calls the engine's, and must run before game types
// are added, since behaviours take over Behaviour's operations.
//
//   registry.AddComponent<Inventory>("Inventory");
//   registry.AddRecord<ArrowData>("ArrowData");
//   registry.AddAsset<WeaponData>("WeaponData");
//   registry.AddEnum<TypeItems>("TypeItems", {{"Arrow", 0}, {"Sword", 1}});
//
// A class with a static `Describe(Engine::TypeBuilder<T>&)` gets its fields
// and operations from it; a class without one has none.
//
// A module with data files of its own (animator controllers) adds a reader
// for its folder of the data folder; the scene loader reads those folders
// first, in the order they were added, as templates and assets may name
// what they hold.
#include "engine/core/Component.hpp"
#include "engine/scene/Asset.hpp"
#include "engine/scene/TypeBuilder.hpp"
#include "engine/scene/TypeInfo.hpp"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Engine {

class DataNode;
class World;

// Makes the asset of one file of a module's data folder. `display` names the
// file in messages, and its name without ".json" names the asset; a fault
// throws LoadError (ObjectBuilder.hpp) with one message naming file and line.
using DataFolderReader =
    std::function<std::unique_ptr<Asset>(World& world, const DataNode& document, const std::string& display)>;

struct ModuleDataFolder {
    std::string folder; // below the data folder, e.g. "animators"
    DataFolderReader read;
};

class TypeRegistry {
public:
    TypeRegistry() = default;
    TypeRegistry(const TypeRegistry&) = delete;
    TypeRegistry& operator=(const TypeRegistry&) = delete;

    template <class T> const TypeInfo& AddComponent(std::string name) {
        static_assert(std::is_base_of_v<Component, T>);
        TypeInfo& info = AddObjectType<T>(std::move(name), TypeCategory::Component);
        if constexpr (!std::is_abstract_v<T>)
            info.createComponent_ = [] { return std::unique_ptr<Component>(NewComponent<T>()); };
        if constexpr (requires { T::kExecutionOrder; }) info.executionOrder_ = T::kExecutionOrder;
        TypeBuilder<T> builder(info, *this);
        if constexpr (std::is_base_of_v<Behaviour, T> && !std::is_same_v<T, Behaviour>)
            builder.template Base<Behaviour>();
        Describe(builder);
        return info;
    }

    template <class T> const TypeInfo& AddAsset(std::string name) {
        static_assert(std::is_base_of_v<Asset, T>);
        TypeInfo& info = AddObjectType<T>(std::move(name), TypeCategory::Asset);
        if constexpr (!std::is_abstract_v<T>) info.createAsset_ = [] { return std::unique_ptr<Asset>(new T()); };
        TypeBuilder<T> builder(info, *this);
        Describe(builder);
        return info;
    }

    template <class T> const TypeInfo& AddRecord(std::string name) {
        static_assert(!std::is_base_of_v<Object, T>, "records are plain values; objects are components or assets");
        TypeInfo& info = Insert(std::move(name), TypeCategory::Record, typeid(T));
        info.recordType_ = &ValueTypeOf<T>();
        TypeBuilder<T> builder(info, *this);
        Describe(builder);
        return info;
    }

    // Engine classes that cannot carry a Describe member (GameObject, Behaviour).
    template <class T>
    const TypeInfo& AddEngineType(std::string name, TypeCategory category, void (*describe)(TypeBuilder<T>&)) {
        TypeInfo& info = AddObjectType<T>(std::move(name), category);
        TypeBuilder<T> builder(info, *this);
        describe(builder);
        return info;
    }

    template <class E> const EnumInfo& AddEnum(std::string name, std::vector<std::pair<std::string, int>> values) {
        static_assert(std::is_enum_v<E>);
        return InsertEnum(EnumInfo{std::move(name), typeid(E), std::move(values)});
    }

    void AddDataFolder(std::string folder, DataFolderReader read) {
        dataFolders_.push_back({std::move(folder), std::move(read)});
    }
    const std::vector<ModuleDataFolder>& DataFolders() const { return dataFolders_; }

    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;
    template <class T> const TypeInfo* Find() const { return Find(typeid(T)); }
    // The registered class of an object's own (most derived) type, or nullptr.
    const TypeInfo* TypeOf(const Object& object) const { return Find(typeid(object)); }
    const EnumInfo* FindEnum(std::string_view name) const;
    const EnumInfo* FindEnum(std::type_index type) const;
    const std::vector<std::unique_ptr<TypeInfo>>& Types() const { return types_; }
    // The registered name of a type or enumeration, else its C++ name (for messages).
    std::string NameOf(std::type_index type) const;

private:
    template <class T> static void Describe(TypeBuilder<T>& builder) {
        if constexpr (requires { T::Describe(builder); }) T::Describe(builder);
    }
    template <class T> TypeInfo& AddObjectType(std::string name, TypeCategory category) {
        TypeInfo& info = Insert(std::move(name), category, typeid(T));
        info.isInstance_ = [](const Object& object) { return dynamic_cast<const T*>(&object) != nullptr; };
        info.ownerOf_ = [](Object& object) -> void* { return static_cast<T*>(&object); };
        return info;
    }
    TypeInfo& Insert(std::string name, TypeCategory category, std::type_index type);
    const EnumInfo& InsertEnum(EnumInfo info);

    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };

    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::vector<std::unique_ptr<EnumInfo>> enums_;
    std::unordered_map<std::string, const TypeInfo*, NameHash, std::equal_to<>> byName_;
    std::unordered_map<std::type_index, const TypeInfo*> byType_;
    std::unordered_map<std::string, const EnumInfo*, NameHash, std::equal_to<>> enumsByName_;
    std::unordered_map<std::type_index, const EnumInfo*> enumsByType_;
    std::vector<ModuleDataFolder> dataFolders_;
};

} // namespace Engine
