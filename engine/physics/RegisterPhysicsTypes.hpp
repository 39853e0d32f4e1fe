#pragma once
// Registers the physics components for scene data.
namespace Engine {

class TypeRegistry;

void RegisterPhysicsTypes(TypeRegistry& registry);

} // namespace Engine
