/*
 * Makes four level components known to the type registry, each under a string equal to its class
 * name; a further component needs its own line here.
 */
#include "game/level/RegisterLevelTypes.hpp"

#include "engine/scene/TypeRegistry.hpp"
#include "game/level/AppController.hpp"
#include "game/level/GameManager.hpp"
#include "game/level/MomentVibrations.hpp"
#include "game/level/PauseMenu.hpp"

void RegisterLevelTypes(Engine::TypeRegistry& registry) {
    registry.AddComponent<AppController>("AppController");
    registry.AddComponent<GameManager>("GameManager");
    registry.AddComponent<MomentVibrations>("MomentVibrations");
    registry.AddComponent<PauseMenu>("PauseMenu");
}
