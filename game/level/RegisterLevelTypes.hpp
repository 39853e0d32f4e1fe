#pragma once
namespace Engine {
class TypeRegistry;
}

// Adds the level start and analytics components to the registry.
void RegisterLevelTypes(Engine::TypeRegistry& registry);
