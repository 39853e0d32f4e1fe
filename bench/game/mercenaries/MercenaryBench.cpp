// Mercenaries at work in the shipped camp, as the game runs it:
//   * MercenaryCampFrame: one headless frame with the whole pool of 5
//     mercenaries hired and both forest groups spawning full waves, after a
//     warm-up in which they have fetched, thrown and chosen many times.
//   * MercenaryTargetChoice: one ChooseTarget over the level's enemies with
//     every enemy already claimed, so that the choice visits each of them
//     (a path status per enemy) before it falls back to the waiting point.
// Both report heap allocations (per frame, per choice).
#include "bench/support/AllocationCounter.hpp"
#include "bench/support/CampSession.hpp"
#include "engine/core/World.hpp"
#include "game/combat/EnemyHealth.hpp"
#include "game/enemies/EnemyManager.hpp"
#include "game/mercenaries/MercenaryManager.hpp"
#include "game/mercenaries/MercenaryScript.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60;

// The camp with the whole pool hired and the first waves of every group full.
class MercenaryCamp {
public:
    MercenaryCamp() {
        if (!camp_.error.empty()) {
            error = camp_.error;
            return;
        }
        // The first waves come 0.1 s after the start: make them full ones.
        for (Enemy::EnemyManager* manager : Managers())
            for (Enemy::EnemyData& group : manager->enemies)
                group.countNow = static_cast<std::int32_t>(
                    std::min(group.spawnPoins.size(), group.prefabs.size() * static_cast<std::size_t>(group.amount)));
        Seconds(0.5f);
        Engine::GameObject* hiring = Camp().Find("MercenaryManager");
        auto* manager = hiring ? hiring->GetComponent<Mercenary::MercenaryManager>() : nullptr;
        if (!manager || manager->Pool.empty()) {
            error = "the camp has no mercenary pool";
            return;
        }
        // One hire every 2 s, as a player steps on the pad again and again:
        // agents placed on the same spot at once crowd each other at their
        // first corner.
        for (std::size_t i = 0; i < manager->Pool.size(); ++i) {
            manager->ActivateInstanse(nullptr);
            Seconds(2);
        }
        first_ = manager->Pool.front().Get();
    }

    Engine::Scene& Camp() { return *camp_.World().ActiveScene(); }
    void Frame() { camp_.Session().Frame(kFrame); }
    void Seconds(float seconds) {
        for (float t = 0; t < seconds; t += kFrame) Frame();
    }
    std::vector<Enemy::EnemyManager*> Managers() {
        std::vector<Enemy::EnemyManager*> found;
        for (auto& root : Camp().Roots()) root->GetComponentsInChildren(found);
        return found;
    }
    Mercenary::MercenaryScript& First() { return *first_; }
    std::vector<Enemy::EnemyData>& ForestGroups() {
        return Camp().Find("Forest/EnemyManager")->GetComponent<Enemy::EnemyManager>()->enemies;
    }

    std::string error;

private:
    Bench::CampSession camp_;
    Mercenary::MercenaryScript* first_ = nullptr;
};

void BM_MercenaryCampFrame(benchmark::State& state) {
    MercenaryCamp camp;
    if (!camp.error.empty()) {
        state.SkipWithError(camp.error.c_str());
        return;
    }
    camp.Seconds(120); // trips, throws, waves and chests: pools, paths and routine frames warm up
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        std::uint64_t before = Bench::AllocationCount();
        camp.Frame();
        allocations += Bench::AllocationCount() - before;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.SetLabel("5 mercenaries, full waves");
}
BENCHMARK(BM_MercenaryCampFrame)->Unit(benchmark::kMicrosecond);

void BM_MercenaryTargetChoice(benchmark::State& state) {
    MercenaryCamp camp;
    if (!camp.error.empty()) {
        state.SkipWithError(camp.error.c_str());
        return;
    }
    camp.Seconds(1);
    // The enemies a mercenary looks at: those of the forest's manager.
    std::vector<Enemy::EnemyHealth*> enemies;
    for (Enemy::EnemyData& group : camp.ForestGroups())
        for (auto& enemy : group.pool)
            if (enemy) enemies.push_back(enemy->GetComponent<Enemy::EnemyHealth>());
    Mercenary::MercenaryScript& mercenary = camp.First();
    auto claimAll = [&] {
        for (Enemy::EnemyHealth* enemy : enemies) enemy->chooseTarget = true;
    };
    // Between two choices a frame runs (untimed), as in the game, so that the
    // walks each choice stops are let go of.
    auto choose = [&](std::uint64_t& allocations) {
        claimAll();
        std::uint64_t before = Bench::AllocationCount();
        mercenary.ChooseTarget();
        allocations += Bench::AllocationCount() - before;
    };
    std::uint64_t warmUp = 0, allocations = 0;
    for (int i = 0; i < 100; ++i) {
        choose(warmUp);
        camp.Frame();
    }
    for (auto _ : state) {
        choose(allocations);
        state.PauseTiming();
        camp.Frame();
        state.ResumeTiming();
    }
    state.counters["allocs_per_choice"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["enemies"] = static_cast<double>(enemies.size());
}
BENCHMARK(BM_MercenaryTargetChoice)->Unit(benchmark::kMicrosecond);

} // namespace
