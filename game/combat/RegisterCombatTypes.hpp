#pragma once
namespace Engine {
class TypeRegistry;
}

// Adds the combat subsystem's components to the registry.
void RegisterCombatTypes(Engine::TypeRegistry& registry);
