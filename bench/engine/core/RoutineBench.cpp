// Timed routines: a frame with 10,000 routines waiting on seconds, either
// long waits that no frame answers, or polling loops with periods of 0.2 to
// 2 s as the game's managers use (about 240 wake each frame); and the start
// of one short routine, whose frame comes from the pool.
#include "bench/support/AllocationCounter.hpp"
#include "engine/core/World.hpp"

#include <benchmark/benchmark.h>

using namespace Engine;

namespace {

constexpr float kFrame = 1.0f / 60;

class Poller : public Behaviour {
public:
    int wakes = 0;
    Routine Poll(float period) {
        for (;;) {
            co_await Seconds{period};
            ++wakes;
        }
    }
    Routine Once() {
        ++wakes;
        co_return;
    }
};

void BM_Frame10000RoutinesWaitingOnSeconds(benchmark::State& state) {
    const bool polling = state.range(0) != 0;
    World world;
    world.CreateScene("Bench");
    for (int owner = 0; owner < 100; ++owner) {
        Poller& poller = world.CreateGameObject("Poller").AddComponent<Poller>();
        for (int i = 0; i < 100; ++i)
            poller.StartRoutine(poller.Poll(polling ? 0.2f * static_cast<float>(1 + i % 10) : 1.0e6f));
    }
    for (int i = 0; i < 240; ++i) world.Step(kFrame); // every period has come round

    Bench::AllocationScope allocations;
    for (auto _ : state) world.Step(kFrame);
    const double perFrame = static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = perFrame;
    state.counters["waiting"] = static_cast<double>(world.Routines().WaitingCount());
    if (perFrame > 0) state.SkipWithError("the frame allocates in steady state");
}
BENCHMARK(BM_Frame10000RoutinesWaitingOnSeconds)->ArgName("polling")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_StartShortRoutine(benchmark::State& state) {
    World world;
    world.CreateScene("Bench");
    Poller& poller = world.CreateGameObject("Poller").AddComponent<Poller>();
    poller.StartRoutine(poller.Once()); // warms the frame pool

    Bench::AllocationScope allocations;
    for (auto _ : state) poller.StartRoutine(poller.Once());
    const double perStart = static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
    state.counters["allocs_per_start"] = perStart;
    if (perStart > 0) state.SkipWithError("starting a routine allocates once the pool is warm");
}
BENCHMARK(BM_StartShortRoutine);

} // namespace
