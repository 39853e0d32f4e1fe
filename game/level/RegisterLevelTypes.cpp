/*
 * Registers the level's two component types, each under the name of its class.
 */
#include "game/level/RegisterLevelTypes.hpp"

#include "engine/scene/TypeRegistry.hpp"
#include "game/level/AppController.hpp"
#include "game/level/GameManager.hpp"

void RegisterLevelTypes(Engine::TypeRegistry& registry) {
    registry.AddComponent<AppController>("AppController");
    registry.AddComponent<GameManager>("GameManager");
}
