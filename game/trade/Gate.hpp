#pragma once
// A gate closing off the next area. It shows its price and opens when the
// hero walks in with enough cash, which is charged; opening is the level
// step (level + 1, the level's progress and advert counters back to 0).
// Whether it is open is saved: at every start an open gate replays its
// opening (DoneEvent) and, once its guard boss is dead, counts towards the
// level again. Gates start before the level start and the analytics
// controller, so that both see the level the open gates give.
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/scene/Event.hpp"
#include "game/persistence/Saveable.hpp"

#include <cstdint>

class Cash;
class BossHealth;

namespace Engine {
template <class T> class TypeBuilder;
class TextMesh;
} // namespace Engine

// The saved record (Gate.Data).
struct GateData {
    bool open = false; // bought
    static void Describe(Engine::TypeBuilder<GateData>& type);
};

class Gate : public Engine::Behaviour, public Game::SaveLoadSystem::Saveable<Gate, GateData> {
public:
    static constexpr int kExecutionOrder = -100;
    int ExecutionOrder() const override { return kExecutionOrder; }

    Engine::Event<> DoneEvent; // the opening's effects (swing, barrier and obstacle off)

    // Shows the price.
    void Awake() override;
    // An open gate looks open again, and counts once its guard is dead.
    void Start() override;
    // The hero buys the gate.
    void OnTriggerEnter(Engine::GameObject& other) override;
    // The level step on the analytics controller.
    void UpdateAppController();

    static void Describe(Engine::TypeBuilder<Gate>& type);

private:
    bool open() {
        Registrate();
        return _Data.open;
    }
    void open(bool value) {
        _Data.open = value;
        Registrate();
    }
    bool GuardIsDead();

    std::int32_t price = 0;
    Engine::Ref<Engine::TextMesh> text;
    Engine::Ref<Cash> cash;
    Engine::Ref<BossHealth> gateGuard;
};
