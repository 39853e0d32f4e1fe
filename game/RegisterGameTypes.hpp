#pragma once
namespace Engine {
class StateMachineBehaviourFactory;
class TypeRegistry;
} // namespace Engine

namespace Game {
// Registers every component, record, asset and enumeration of the game.
// Engine types (RegisterEngineTypes) must be registered first.
void RegisterGameTypes(Engine::TypeRegistry& registry);
// Registers the game's animator state behaviours; `registry` (with the game's
// types) must outlive the factory.
void RegisterGameBehaviours(Engine::StateMachineBehaviourFactory& behaviours, const Engine::TypeRegistry& registry);
} // namespace Game
