#pragma once
// The pool of payout coins and the bursts that use it. The pool is made once,
// at creation, as switched-off children of the manager; a coin is free while
// it is switched off. A burst only shows the payout: the caller changes the
// cash itself, before the coins start.
#include "game/treasure/CoinFlight.hpp"

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/effects/ParticleEffect.hpp"

#include <cstdint>
#include <vector>

namespace Engine {
template <class T> class TypeBuilder;
}

class CoinsManager : public Engine::Behaviour {
public:
    // The manager of the level, set at its creation.
    static Engine::Ref<CoinsManager> instance;

    Engine::Ref<Engine::GameObject> point; // where every coin flies to

    // Plays the burst effect at `chest` when asked, then sends up to `amount`
    // free coins from there to `point`, each rising for 1 to 2 s. Coins still
    // flying are skipped; what the pool cannot serve is dropped, not queued.
    void InChest(Engine::Ref<Engine::GameObject> chest, std::int32_t amount, bool playParticles);

    void Awake() override;
    void OnDestroy() override;

    const std::vector<Engine::Ref<CoinFlight>>& Coins() const { return coins; }

    static void Describe(Engine::TypeBuilder<CoinsManager>& type);

    static constexpr float kShortestRise = 1;
    static constexpr float kLongestRise = 2;

private:
    Engine::Ref<CoinFlight> coinPrefab; // the template the pool is made of
    std::int32_t count = 0;             // coins in the pool
    Engine::Ref<Engine::ParticleEffect> particle;
    std::vector<Engine::Ref<CoinFlight>> coins; // the pool, in creation order
};
