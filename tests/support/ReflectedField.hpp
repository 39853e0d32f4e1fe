#pragma once
// Reaching a registered field of a component, asset or plain record by its
// scene-data name, as the scene loader does: tests wire private configuration
// this way and read run-time state that the state dump also shows.
#include "engine/scene/TypeRegistry.hpp"

#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

namespace TestSupport {

// The address of field `name` of type V in `owner`; throws when there is no such field.
template <class V, class Owner> V& FieldOf(const Engine::TypeRegistry& registry, Owner& owner, std::string_view name) {
    const Engine::TypeInfo* info = nullptr;
    void* address = nullptr;
    if constexpr (std::is_base_of_v<Engine::Object, Owner>) {
        info = registry.TypeOf(owner);
        if (info) address = info->OwnerOf(owner);
    } else {
        info = registry.template Find<Owner>();
        address = &owner;
    }
    if (!info) throw std::invalid_argument("type not registered");
    const Engine::FieldInfo* field = info->FindField(name);
    if (!field) throw std::invalid_argument(info->Name() + " has no field " + std::string(name));
    if (field->type->type != typeid(V))
        throw std::invalid_argument(info->Name() + "." + std::string(name) + " is of another type");
    return *static_cast<V*>(field->address(address));
}

template <class V, class Owner>
void SetField(const Engine::TypeRegistry& registry, Owner& owner, std::string_view name, V value) {
    FieldOf<V>(registry, owner, name) = std::move(value);
}

} // namespace TestSupport
