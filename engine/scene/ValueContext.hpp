#pragma once
// What reading, writing and copying values needs from its surroundings: the
// registry, and how references are found (reading), named (writing) or
// redirected to clones (copying).
#include "engine/scene/ValueType.hpp"

#include <unordered_map>

namespace Engine {

class Asset;
class DataNode;
class GameObject;
class Object;
class TypeRegistry;

class ReadContext {
public:
    explicit ReadContext(const TypeRegistry& registry) : registry_(registry) {}
    virtual ~ReadContext() = default;
    const TypeRegistry& Registry() const { return registry_; }

    // The object a reference names (a path, or {"template": ...}); throws a
    // DataError when it names none or more than one.
    virtual GameObject& ResolveObject(const DataNode& node) = 0;
    // The asset a reference names; throws a DataError when there is none.
    virtual Asset& ResolveAsset(const DataNode& node) = 0;

private:
    const TypeRegistry& registry_;
};

class WriteContext {
public:
    explicit WriteContext(const TypeRegistry& registry) : registry_(registry) {}
    virtual ~WriteContext() = default;
    const TypeRegistry& Registry() const { return registry_; }

    // How a reference to `object` is written: its path by default.
    virtual Json DescribeObject(const GameObject& object) const;

private:
    const TypeRegistry& registry_;
};

class CloneContext {
public:
    explicit CloneContext(const TypeRegistry& registry) : registry_(registry) {}
    const TypeRegistry& Registry() const { return registry_; }

    void AddClone(const Object& original, Object& clone) { clones_[&original] = &clone; }
    // The clone of an object or component of the cloned tree; anything else maps to itself.
    Object* Map(Object* original) const {
        auto it = clones_.find(original);
        return it == clones_.end() ? original : it->second;
    }

private:
    const TypeRegistry& registry_;
    std::unordered_map<const Object*, Object*> clones_;
};

} // namespace Engine
