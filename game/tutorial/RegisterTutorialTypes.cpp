/*
 * Registers the tutorial component and two records under fixed names; the saved one, TutorialData,
 * goes in as Tutorial.Data.
 */
#include "game/tutorial/RegisterTutorialTypes.hpp"

#include "game/tutorial/GeneratorAndPoint.hpp"
#include "game/tutorial/Tutorial.hpp"

#include "engine/scene/TypeRegistry.hpp"

void RegisterTutorialTypes(Engine::TypeRegistry& registry) {
    registry.AddRecord<GeneratorAndPoint>("GeneratorAndPoint");
    registry.AddRecord<TutorialData>("Tutorial.Data");
    registry.AddComponent<Tutorial>("Tutorial");
}
