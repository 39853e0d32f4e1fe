#pragma once
// Starts the level: before its first frame it switches off the wait for the
// display's refresh, puts the hero at the spawn point of the current level
// (entry level - 1 of spawnPoints) and the camera on the hero, and one frame
// later raises ActiveMoventEvent. Every frame it watches the developer keys,
// on the frame each goes down, in this order: Q adds 10000 to the cash, Z
// sets it to 0, R runs the game at three times the speed, E at normal speed.
#include "game/level/AppController.hpp"
#include "game/treasure/Cash.hpp"

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/scene/Event.hpp"

#include <cstdint>
#include <vector>

namespace Engine {
template <class T> class TypeBuilder;
}

class GameManager : public Engine::Behaviour {
public:
    void Start() override;
    static constexpr int kExecutionOrder = kAfterGatesStartOrder;
    int ExecutionOrder() const override { return kExecutionOrder; }
    void Update() override;

    static void Describe(Engine::TypeBuilder<GameManager>& type);

    static constexpr std::int32_t kDeveloperGold = 10000;
    static constexpr float kFastTimeScale = 3;

private:
    // The spawn point of `level`; a level beyond the list takes the last
    // entry (and one below 1 the first), with an error in the log.
    Engine::GameObject* SpawnPointFor(std::int32_t level) const;
    Engine::Routine ActiveIvent();

    Engine::Ref<Cash> cash;
    std::vector<Engine::Ref<Engine::GameObject>> spawnPoints; // entry k - 1 is the start of level k
    Engine::Ref<Engine::GameObject> player;
    Engine::Event<> ActiveMoventEvent; // one frame after the level start
    Engine::Ref<Engine::GameObject> CameraTransform;
};
