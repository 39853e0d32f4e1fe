#pragma once
namespace Engine {
class StateMachineBehaviourFactory;
class TypeRegistry;
} // namespace Engine

// Adds the presentation hooks' components to the registry.
void RegisterPresentationTypes(Engine::TypeRegistry& registry);
// Adds the hooks that live on animator states; their listeners are found
// through `registry`, which must outlive the factory.
void RegisterPresentationBehaviours(Engine::StateMachineBehaviourFactory& behaviours,
                                    const Engine::TypeRegistry& registry);
