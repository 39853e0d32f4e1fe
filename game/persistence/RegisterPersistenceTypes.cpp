/*
 * Adds the save manager, the example saveable and that example's data record to the type registry,
 * each under a fixed text name.
 */
#include "game/persistence/RegisterPersistenceTypes.hpp"

#include "engine/scene/TypeRegistry.hpp"
#include "game/persistence/SaveManager.hpp"
#include "game/persistence/SaveableExample.hpp"

namespace Game::SaveLoadSystem {

void RegisterPersistenceTypes(Engine::TypeRegistry& registry) {
    registry.AddComponent<SaveManager>("SaveManager");
    registry.AddRecord<SaveableExampleData>("SaveableExample.Data");
    registry.AddComponent<SaveableExample>("SaveableExample");
}

} // namespace Game::SaveLoadSystem
