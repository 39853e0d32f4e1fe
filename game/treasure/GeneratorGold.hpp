#pragma once
// A gold mine. Until bought it shows its price; the hero buys it by walking
// in with enough cash. A bought mine shows its miner, makes one unit of gold
// every timeToGeneration seconds up to maxGold (at most one a frame), shows
// the stock as "n/max" and as a heap that grows in steps, and pays the whole
// stock into the cash, with flying coins, whenever the hero comes back.
// Only whether it was bought is saved, from the moment it is paid for.
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/scene/Event.hpp"
#include "game/persistence/Saveable.hpp"

#include <cstdint>
#include <vector>

class Cash;

namespace Engine {
template <class T> class TypeBuilder;
class Animator;
class TextMesh;
} // namespace Engine

// The saved record (GeneratorGold.Data).
struct GeneratorGoldData {
    bool active = false; // bought and running
    static void Describe(Engine::TypeBuilder<GeneratorGoldData>& type);
};

class GeneratorGold : public Engine::Behaviour,
                      public Game::SaveLoadSystem::Saveable<GeneratorGold, GeneratorGoldData> {
public:
    static constexpr float kStartDelay = 1.0f;
    static constexpr std::int32_t kMaxCoinsShown = 10;

    Engine::Event<> GoldAddedEvent; // each time the stock label is refreshed
    Engine::Event<> PaidOutEvent;   // the stock was paid into the cash

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(Engine::GameObject& other) override;

    std::int32_t GoldNow() const { return goldNow; }
    std::int32_t CurrentStep() const { return currentStep; }
    // Bought, and within the start delay (the miner shows, the mine does not fill yet).
    bool IsStarting() const;

    static void Describe(Engine::TypeBuilder<GeneratorGold>& type);

private:
    bool active() {
        Registrate();
        return _Data.active;
    }
    void active(bool value) {
        _Data.active = value;
        Registrate();
    }
    void RefreshLabel();
    void Payout();
    void Purchase();
    void HideHeap();
    Engine::Routine StartWithDelay(float delay);

    float timeToGeneration = 1;
    std::int32_t maxGold = 10;
    Engine::Ref<Cash> cash;
    Engine::Ref<Engine::TextMesh> text;
    Engine::Ref<Engine::Animator> animator;
    Engine::Ref<Engine::GameObject> miner;
    std::int32_t price = 0;
    std::int32_t goldNow = 0;
    float startTime = 0;
    std::vector<Engine::Ref<Engine::GameObject>> StepsVisuals;
    float stepsPersent = 0;
    std::int32_t currentStep = 0;

    Engine::Routine starting; // the start delay after a purchase; stopped if the mine is disabled meanwhile
};
