#pragma once
namespace Engine {
class TypeRegistry;
}

// Adds the treasure subsystem's assets, records and components to the registry.
void RegisterTreasureTypes(Engine::TypeRegistry& registry);
