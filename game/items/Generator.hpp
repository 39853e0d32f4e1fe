#pragma once
// A weapon station in the camp. While the hero stands in its trigger volume a
// ring fills over a countdown; when it is full the station throws a batch of
// items from the pools that hop to the hero, and the countdown starts again.
// Leaving stops the countdown and empties the ring; coming back resumes the
// countdown routine where it stood (so a batch cut short finishes first). A
// mercenary without a weapon that wants this station's kind gets one item at
// once on entering.
#include "game/items/TypeItems.hpp"
#include "game/items/WeaponData.hpp"

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/scene/Event.hpp"
#include "engine/ui/Image.hpp"

#include <cstdint>

namespace Engine {
template <class T> class TypeBuilder;
}

namespace Items {

class PoolItems;

class Generator : public Engine::Behaviour {
public:
    Engine::Event<> ThrowEvent;     // once for every item thrown to the hero
    Engine::Ref<WeaponData> weapon; // only confirms the kind
    // The kind published to mercenaries and the tutorial.
    TypeItems typeItems = TypeItems::Arrow;

    void Awake() override;
    void OnTriggerEnter(Engine::GameObject& other) override;
    void OnTriggerExit(Engine::GameObject& other) override;

    float Timer() const { return timer; }

    static void Describe(Engine::TypeBuilder<Generator>& type);

    static constexpr float kThrowInterval = 0.05f;

private:
    Engine::Routine TimerGo();
    void PublishKind();
    void SetFill(float amount);
    float Fill() const;

    Engine::Ref<Engine::Image> FillRing; // shows the countdown's progress
    float timer = 0;                     // the countdown's remaining time
    Engine::Ref<PoolItems> pool;
    TypeItems typeItem = TypeItems::Arrow; // the kind produced
    std::int32_t amountItem = 1;           // items per batch
    Engine::Routine timerRoutine;          // one countdown per station, suspended while the hero is away
    bool stop = false;
    float timerStart = 0;
    Engine::Ref<Engine::GameObject> playerTransform; // the hop target
};

} // namespace Items
