#pragma once
namespace Engine {
class TypeRegistry;
}

namespace Game {
// Registers every component, record, asset and enumeration of the game.
// Engine types (RegisterEngineTypes) must be registered first.
void RegisterGameTypes(Engine::TypeRegistry& registry);
} // namespace Game
