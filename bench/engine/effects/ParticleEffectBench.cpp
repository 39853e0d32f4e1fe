// Frames of 60 looping puff effects of up to 100 particles each.
#include "bench/support/AllocationCounter.hpp"
#include "engine/core/World.hpp"
#include "engine/effects/ParticleEffect.hpp"

#include <benchmark/benchmark.h>

using namespace Engine;

namespace {

// Keeps 60 effects emitting in one world and reports the time and heap allocations of a world step
// once their particle numbers have settled.
void BM_Simulate60Effects(benchmark::State& state) {
    World world;
    world.CreateScene("Bench");
    for (int i = 0; i < 60; ++i) {
        GameObject& object = world.CreateGameObject("Cloud");
        object.GetTransform().SetPosition({static_cast<float>(i), 0, 0});
        ParticleEffect& effect = object.AddComponent<ParticleEffect>();
        effect.SetLoop(true);
        effect.SetDuration(0.5f);
        effect.SetStartLifetime(1.5f);
        effect.SetBurstCount(20);
        effect.SetRateOverTime(40);
        effect.SetGravity(2);
        effect.Play();
    }
    // 300 steps are 5 seconds, over three times the 1.5-second lifetime, so when counting starts
    // the first particles have expired and new ones are taking their place.
    for (int i = 0; i < 300; ++i) world.Step(1.0f / 60.0f);
    Bench::AllocationScope allocations;
    std::uint64_t frames = 0;
    for (auto _ : state) {
        world.Step(1.0f / 60.0f);
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations.Count()) / static_cast<double>(frames);
}
BENCHMARK(BM_Simulate60Effects)->Unit(benchmark::kMicrosecond);

} // namespace
