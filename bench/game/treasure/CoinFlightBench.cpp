// Frames of the coin pool with 30 coins in the air: rising under gravity per
// physics step, then homing on a destination that drifts like the camera,
// with a burst relaunching every coin that lands. Built from the coin the game
// ships. Reports the time and the heap allocations of one frame.
#include "bench/support/AllocationCounter.hpp"
#include "game/RegisterGameTypes.hpp"
#include "game/treasure/CoinsManager.hpp"

#include "engine/core/World.hpp"
#include "engine/RegisterEngineTypes.hpp"
#include "engine/scene/SceneLoader.hpp"
#include "engine/scene/TypeRegistry.hpp"

#include <benchmark/benchmark.h>

#include <cmath>
#include <stdexcept>

namespace {

constexpr int kCoins = 30;

const char* const kLevel = R"({"name": "Level", "objects": [
  {"name": "Chest", "transform": {"position": [0, 0.5, 0]}},
  {"name": "CoinPoint", "transform": {"position": [-5, 12, -4]}},
  {"name": "CoinsManager", "components": [{"type": "CoinsManager", "fields": {
     "point": "CoinPoint", "coinPrefab": {"template": "Treasure/Coin"}, "count": 30, "particle": "CoinsManager/Burst"}}],
   "children": [{"name": "Burst", "components": [{"type": "ParticleEffect", "fields": {"playOnAwake": false}}]}]}
]})";

struct Level {
    Engine::TypeRegistry registry; // outlives the world
    Engine::World world;
    CoinsManager* coins = nullptr;
    Engine::GameObject* chest = nullptr;
    Engine::GameObject* point = nullptr;
    int frame = 0;

    Level() {
        Engine::RegisterEngineTypes(registry);
        Game::RegisterGameTypes(registry);
        auto& loader = world.System<Engine::SceneLoader>();
        loader.Configure(registry, GAME_DATA_DIR);
        if (auto data = loader.LoadGameData(); !data) throw std::runtime_error(data.Error());
        auto loaded = loader.LoadSceneText(kLevel, "scenes/Level.json");
        if (!loaded) throw std::runtime_error(loaded.Error());
        world.SetActiveScene(**loaded);
        coins = CoinsManager::instance.Get();
        chest = (*loaded)->Find("Chest");
        point = (*loaded)->Find("CoinPoint");
    }
    ~Level() { CoinsManager::instance.Reset(); }

    int Flying() const {
        int flying = 0;
        for (auto& coin : coins->Coins()) flying += coin->GetGameObject().ActiveSelf() ? 1 : 0;
        return flying;
    }
    // One frame of 1/60 s: the destination drifts, landed coins go up again.
    void Step() {
        ++frame;
        point->GetTransform().SetPosition({-5 + 2 * std::sin(static_cast<float>(frame) * 0.01f), 12, -4});
        coins->InChest(chest, kCoins, frame % 60 == 0);
        world.Step(1.0f / 60.0f);
    }
};

void BM_ThirtyCoinsInFlight(benchmark::State& state) {
    Level level;
    for (int i = 0; i < 600; ++i) level.Step(); // warm up: routine frames pooled, effects at their size
    Bench::AllocationScope allocations;
    std::uint64_t frames = 0;
    std::uint64_t flying = 0;
    for (auto _ : state) {
        level.Step();
        ++frames;
        flying += static_cast<std::uint64_t>(level.Flying());
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations.Count()) / static_cast<double>(frames);
    state.counters["coins_in_flight"] = static_cast<double>(flying) / static_cast<double>(frames);
}
BENCHMARK(BM_ThirtyCoinsInFlight)->Unit(benchmark::kMicrosecond);

} // namespace
