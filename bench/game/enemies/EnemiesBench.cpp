// The forest of the shipped level, headless through the game session:
//   * ForestFrameFullWaves: one frame with both groups of the forest at their
//     full waves (3 archers and the big enemy, 4 blade fighters), the blade
//     fighters walking after a hero who paces in front of their barrier, the
//     manager's checks and the labels turning to the camera.
//   * ForestWaveCycle: one whole cycle of group 0, as the manager runs it:
//     the wave dies, the chest opens, is taken away, and 5 s later the next
//     wave spawns and the chest is back (about 400 frames per iteration).
// Both report heap allocations: per frame, and per cycle.
#include "bench/support/AllocationCounter.hpp"
#include "bench/support/CampSession.hpp"
#include "game/combat/EnemyHealth.hpp"
#include "game/enemies/EnemyManager.hpp"
#include "game/treasure/DowerChest.hpp"

#include <benchmark/benchmark.h>

namespace {

using Bench::CampSession;

constexpr float kFrame = 1.0f / 60;

Enemy::EnemyManager* ForestManager(CampSession& level) {
    Engine::GameObject* object = level.World().ActiveScene()->Find("Forest/EnemyManager");
    return object ? object->GetComponent<Enemy::EnemyManager>() : nullptr;
}

void BM_ForestFrameFullWaves(benchmark::State& state) {
    CampSession level;
    Enemy::EnemyManager* manager = level.error.empty() ? ForestManager(level) : nullptr;
    if (!manager) {
        state.SkipWithError(level.error.empty() ? "the level has no Forest/EnemyManager" : level.error.c_str());
        return;
    }
    // As a save that reached both groups' limits would restore them.
    manager->LoadData(R"({"enemyCounts":[3,4],"activeBigEnemy":true})");
    Engine::Transform& hero = level.World().ActiveScene()->Find("Hero")->GetTransform();
    const Engine::Vec3 paces[2] = {{8, 0, 33}, {24, 0, 33}};
    int frame = 0;
    auto step = [&] {
        // The hero paces along the barrier, so the fighters keep walking after it.
        if (frame++ % 180 == 0) hero.SetPosition(paces[(frame / 180) % 2]);
        level.Session().Frame(kFrame);
    };
    for (int i = 0; i < 900; ++i) step();
    Bench::AllocationScope allocations;
    std::uint64_t frames = 0;
    for (auto _ : state) {
        step();
        ++frames;
    }
    int up = 0;
    for (auto& group : manager->enemies)
        for (auto& member : group.pool) up += member->ActiveSelf() ? 1 : 0;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations.Count()) / static_cast<double>(frames);
    state.counters["enemies_up"] = up;
}
BENCHMARK(BM_ForestFrameFullWaves)->Unit(benchmark::kMicrosecond);

void BM_ForestWaveCycle(benchmark::State& state) {
    CampSession level;
    Enemy::EnemyManager* manager = level.error.empty() ? ForestManager(level) : nullptr;
    if (!manager) {
        state.SkipWithError(level.error.empty() ? "the level has no Forest/EnemyManager" : level.error.c_str());
        return;
    }
    Enemy::EnemyData& group = manager->enemies[0];
    auto cycle = [&] {
        for (auto& member : group.pool)
            if (auto* enemy = member->GetComponent<Enemy::EnemyHealth>(); enemy->alive) enemy->TakeDamage(99);
        while (!group.chest->open) level.Session().Frame(kFrame);
        for (int i = 0; i < 120; ++i) level.Session().Frame(kFrame); // the dead go
        group.chest->GetGameObject().SetActive(false);               // carried home and hidden
        while (!group.chest->GetGameObject().ActiveSelf()) level.Session().Frame(kFrame);
    };
    for (int i = 0; i < 60; ++i) level.Session().Frame(kFrame);
    for (int i = 0; i < 12; ++i) cycle(); // the waves reach their limit; every pool member has lived
    Bench::AllocationScope allocations;
    std::uint64_t cycles = 0;
    for (auto _ : state) {
        cycle();
        ++cycles;
    }
    state.counters["allocs_per_cycle"] = static_cast<double>(allocations.Count()) / static_cast<double>(cycles);
}
BENCHMARK(BM_ForestWaveCycle)->Unit(benchmark::kMillisecond);

} // namespace
