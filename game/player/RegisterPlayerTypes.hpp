#pragma once
namespace Engine {
class TypeRegistry;
}

// Adds the player-control components, records and assets to the registry.
void RegisterPlayerTypes(Engine::TypeRegistry& registry);
