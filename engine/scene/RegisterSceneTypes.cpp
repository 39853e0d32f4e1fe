/*
 * Gives the registry two engine types, an object and a component, each with one switch that data
 * can bind by name and no fields.
 */
#include "engine/scene/RegisterSceneTypes.hpp"

#include "engine/scene/TypeRegistry.hpp"

namespace Engine {

void RegisterSceneTypes(TypeRegistry& registry) {
    registry.AddEngineType<GameObject>("GameObject", TypeCategory::GameObject, [](TypeBuilder<GameObject>& type) {
        type.Operation("SetActive", &GameObject::SetActive);
    });
    registry.AddEngineType<Behaviour>("Behaviour", TypeCategory::Component, [](TypeBuilder<Behaviour>& type) {
        type.Operation("SetEnabled", &Behaviour::SetEnabled);
    });
}

} // namespace Engine
