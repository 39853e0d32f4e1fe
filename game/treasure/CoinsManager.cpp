/*
 * Keeps a pool of coins and sends a burst of them from a chest to the common destination, point.
 * Awake fills the pool with switched-off coins, InChest launches the free ones, and each coin's
 * own flight switches it off again. The burst is only for show: no cash is paid here.
 */
#include "game/treasure/CoinsManager.hpp"

#include "engine/core/World.hpp"
#include "engine/scene/Instantiate.hpp"
#include "engine/scene/TypeBuilder.hpp"

Engine::Ref<CoinsManager> CoinsManager::instance;

void CoinsManager::Describe(Engine::TypeBuilder<CoinsManager>& type) {
    type.Field("point", &CoinsManager::point)
        .Field("coinPrefab", &CoinsManager::coinPrefab)
        .Field("count", &CoinsManager::count)
        .Field("particle", &CoinsManager::particle)
        .Field("coins", &CoinsManager::coins);
}

void CoinsManager::Awake() {
    instance = this;
    if (!coinPrefab) return;
    // The list is also a described field and may already hold coins, so the new ones are added to
    // its size.
    coins.reserve(coins.size() + static_cast<std::size_t>(count > 0 ? count : 0));
    for (std::int32_t i = 0; i < count; ++i) {
        CoinFlight& coin = Engine::Instantiate(*coinPrefab, &GetTransform());
        coin.GetGameObject().SetActive(false);
        coins.emplace_back(coin);
    }
    // Two payouts overlapping can send the whole pool up at once.
    if (!coins.empty() && coins.front()) coins.front()->ReserveFlights(coins.size());
}

void CoinsManager::OnDestroy() {
    // Cleared only while it still names this manager, so one that awoke later stays registered.
    if (instance == this) instance.Reset();
}

void CoinsManager::InChest(Engine::Ref<Engine::GameObject> chest, std::int32_t amount, bool playParticles) {
    if (!chest) return;
    const Engine::Vec3 source = chest->GetTransform().Position();
    if (playParticles && particle) {
        particle->GetTransform().SetPosition(source);
        particle->Play();
    }
    Engine::Random& random = GetWorld().GetRandom();
    for (auto& coin : coins) {
        // The amount counts coins to launch: asked for 5 with 3 free, 3 fly and the rest are
        // dropped.
        if (amount < 1) break;
        if (!coin || coin->GetGameObject().ActiveSelf()) continue;
        coin->GetTransform().SetPosition(source);
        // Position first, then activation, then Animate: the flight starts from where the coin
        // stands and needs it active.
        coin->GetGameObject().SetActive(true);
        coin->Animate(point, random.Range(kShortestRise, kLongestRise));
        --amount;
    }
}
