/*
 * Sets up the level once in Start and afterwards answers key presses in Update. Start takes the
 * level number from the shared AppController, lets SpawnPointFor turn it into an object, and moves
 * the hero and then the camera there. The delayed event runs as a routine, so Start returns
 * without waiting for it. The hero, camera and cash references are tested before use, so a scene
 * that leaves them unset still starts.
 */
#include "game/level/GameManager.hpp"

#include "game/level/AppController.hpp"

#include "engine/base/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Input.hpp"
#include "engine/scene/TypeBuilder.hpp"

#include <limits>
#include <string>

void GameManager::Describe(Engine::TypeBuilder<GameManager>& type) {
    type.Field("cash", &GameManager::cash)
        .Field("spawnPoints", &GameManager::spawnPoints)
        .Field("player", &GameManager::player)
        .Field("ActiveMoventEvent", &GameManager::ActiveMoventEvent)
        .Field("CameraTransform", &GameManager::CameraTransform);
}

void GameManager::Start() {
    GetWorld().GetTime().SetVSyncCount(0);

    std::int32_t level = 1;
    if (AppController* controller = AppController::instance.Get()) level = controller->level;
    else Engine::Log::Error("GameManager on \"" + ObjectName() + "\": no AppController in the level; starting level 1");

    Engine::GameObject* spawnPoint = SpawnPointFor(level);
    if (player && spawnPoint) {
        player->GetTransform().SetPosition(spawnPoint->GetTransform().Position());
        // The position is read back from the hero, who has just been moved; when no hero was
        // moved, the camera stays put too.
        if (CameraTransform) CameraTransform->GetTransform().SetPosition(player->GetTransform().Position());
    }
    StartRoutine(ActiveIvent());
}

Engine::GameObject* GameManager::SpawnPointFor(std::int32_t level) const {
    if (spawnPoints.empty()) {
        Engine::Log::Error("GameManager on \"" + ObjectName() + "\" has no spawn points; the hero stays where it is");
        return nullptr;
    }
    const auto size = static_cast<std::int64_t>(spawnPoints.size());
    // In 64 bits, level - 1 cannot overflow even for the lowest 32-bit level. With 3 spawn points,
    // level 3 gives index 2; level 5 gives 4, which is cut to 2 and logged as entry 3.
    std::int64_t index = static_cast<std::int64_t>(level) - 1;
    if (index < 0 || index >= size) {
        std::int64_t used = index < 0 ? 0 : size - 1;
        Engine::Log::Error("GameManager on \"" + ObjectName() + "\": level " + std::to_string(level) +
                           " has no spawn point (the list holds " + std::to_string(size) +
                           "); the hero starts at entry " + std::to_string(used + 1));
        index = used;
    }
    return spawnPoints[static_cast<std::size_t>(index)].Get();
}

Engine::Routine GameManager::ActiveIvent() {
    co_await Engine::NextFrame{};
    ActiveMoventEvent.Invoke();
}

void GameManager::Update() {
    Engine::World& world = GetWorld();
    const Engine::Input& input = world.System<Engine::Input>();
    if (cash && input.GetKeyDown(Engine::KeyCode::Q)) {
        std::int32_t amount = cash->amount();
        // The developer key stops at the top of the range rather than wrap into a debt.
        constexpr std::int32_t top = std::numeric_limits<std::int32_t>::max();
        // Comparing with top - 10000 avoids the overflow that adding first would risk: 2147480000
        // is above 2147473647, so it becomes 2147483647.
        cash->amount(amount > top - kDeveloperGold ? top : amount + kDeveloperGold);
    }
    if (cash && input.GetKeyDown(Engine::KeyCode::Z)) cash->amount(0);
    if (input.GetKeyDown(Engine::KeyCode::R)) world.GetTime().SetTimeScale(kFastTimeScale);
    if (input.GetKeyDown(Engine::KeyCode::E)) world.GetTime().SetTimeScale(1);
}
