// The hero's attack on the shipped level, in a headless game session:
//   * ViewPass: one view pass of PlayerDamage over the level's whole target
//     list (every enemy pool member and both bosses), with the hero standing
//     near the first gate's guard; reports the targets and the ray casts of
//     one pass (only candidates in range and in the cone cost a ray).
//   * FrameWithHeroAttacking: whole frames while the hero shoots the guard
//     without pause (its arrow section made endless, arrows topped up), so
//     view passes, attack cycles, releases, flights and hits all run.
// Both report the heap allocations per pass or frame after a warm-up.
#include "bench/support/AllocationCounter.hpp"
#include "bench/support/CampSession.hpp"
#include "game/combat/BossHealth.hpp"
#include "game/combat/PlayerDamage.hpp"
#include "game/items/Inventory.hpp"

#include "engine/physics/PhysicsWorld.hpp"

#include <benchmark/benchmark.h>

class PlayerDamageProbe {
public:
    static void ViewPass(PlayerDamage& attack) { attack.IsInView(); }
    static std::size_t Targets(const PlayerDamage& attack) { return attack.target.size(); }
};

namespace {

using Bench::CampSession;

constexpr float kFrame = 1.0f / 60;

// Keeps a handful of arrows carried, as a hero back from the generator would.
void TopUpArrows() {
    Items::Inventory& inventory = *Items::Inventory::instance;
    for (const Items::ArrowData& stack : inventory.Items)
        if (stack.typeItems == Items::TypeItems::Arrow && stack.amount >= 4) return;
    inventory.AddArrow(8, 1, Items::TypeItems::Arrow);
}

// The hero a few metres south-west of the first guard (clear of the thicket
// east of the path), with arrows; the guard's arrow section never runs out.
bool FaceTheGuard(CampSession& camp, benchmark::State& state) {
    if (!camp.error.empty()) {
        state.SkipWithError(camp.error.c_str());
        return false;
    }
    Engine::Scene& level = *camp.World().ActiveScene();
    Engine::GameObject* hero = level.Find("Hero");
    Engine::GameObject* guard = level.Find("Bosses/GuardBoss1");
    if (!hero || !guard || !Items::Inventory::instance) {
        state.SkipWithError("the level has no hero, inventory or first guard");
        return false;
    }
    for (int i = 0; i < 10; ++i) camp.Session().Frame(kFrame); // the level start places the hero first
    hero->GetTransform().SetPosition(guard->GetTransform().Position() + Engine::Vec3(-4, 0, -4));
    guard->GetComponent<BossHealth>()->healths.at(0).hitPoints = 1 << 30;
    TopUpArrows();
    // Long enough for the target list, the pools, the routine frames and every
    // projectile's first flight to warm up.
    for (int i = 0; i < 900; ++i) {
        TopUpArrows();
        camp.Session().Frame(kFrame);
    }
    return true;
}

void BM_ViewPass(benchmark::State& state) {
    CampSession camp;
    if (!FaceTheGuard(camp, state)) return;
    PlayerDamage& attack = *camp.World().ActiveScene()->Find("Hero")->GetComponent<PlayerDamage>();
    const Engine::PhysicsWorld& physics = camp.World().System<Engine::PhysicsWorld>();
    PlayerDamageProbe::ViewPass(attack);
    Bench::AllocationScope allocations;
    std::uint64_t rays = physics.RaycastCount();
    for (auto _ : state) PlayerDamageProbe::ViewPass(attack);
    const double passes = static_cast<double>(state.iterations());
    // Counted before the counters are filled in: each new counter allocates.
    const double allocationsPerPass = static_cast<double>(allocations.Count()) / passes;
    state.counters["targets"] = static_cast<double>(PlayerDamageProbe::Targets(attack));
    state.counters["raycasts_per_pass"] = static_cast<double>(physics.RaycastCount() - rays) / passes;
    state.counters["allocs_per_pass"] = allocationsPerPass;
    state.SetLabel(attack.CurrentTarget ? "target: " + attack.CurrentTarget->GetName() : "no target");
}
BENCHMARK(BM_ViewPass)->Unit(benchmark::kMicrosecond);

void BM_FrameWithHeroAttacking(benchmark::State& state) {
    CampSession camp;
    if (!FaceTheGuard(camp, state)) return;
    BossHealth& guard = *camp.World().ActiveScene()->Find("Bosses/GuardBoss1")->GetComponent<BossHealth>();
    const int before = guard.healths.at(0).hitPoints;
    Bench::AllocationScope allocations;
    std::uint64_t frames = 0;
    for (auto _ : state) {
        TopUpArrows();
        camp.Session().Frame(kFrame);
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations.Count()) / static_cast<double>(frames);
    state.counters["hits"] = static_cast<double>(before - guard.healths.at(0).hitPoints);
}
BENCHMARK(BM_FrameWithHeroAttacking)->Unit(benchmark::kMicrosecond);

} // namespace
