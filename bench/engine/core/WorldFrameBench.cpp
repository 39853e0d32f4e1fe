// One frame of the world with 1,000 behaviours (100 roots with 9 children
// each), every one moving its object in Update and FixedUpdate, at 60 frames
// per second (about one physics step a frame).
#include "bench/support/AllocationCounter.hpp"
#include "engine/core/World.hpp"

#include <benchmark/benchmark.h>

using namespace Engine;

namespace {

constexpr float kFrame = 1.0f / 60;

class Drifter : public Behaviour {
public:
    void FixedUpdate() override { speed_ = MoveTowards(speed_, 2.0f, GetWorld().GetTime().DeltaTime()); }
    void Update() override {
        Transform& transform = GetTransform();
        float dt = GetWorld().GetTime().DeltaTime();
        transform.SetLocalPosition(transform.LocalPosition() + transform.Forward() * (speed_ * dt));
        transform.SetLocalRotation(transform.LocalRotation() * AngleAxis(30 * dt, Vectors::Up));
    }
    void LateUpdate() override { benchmark::DoNotOptimize(GetTransform().Position()); }

private:
    float speed_ = 0;
};

void BM_FrameWith1000Behaviours(benchmark::State& state) {
    World world;
    world.CreateScene("Bench");
    for (int root = 0; root < 100; ++root) {
        GameObject& parent = world.CreateGameObject("Group");
        parent.AddComponent<Drifter>();
        for (int child = 0; child < 9; ++child)
            world.CreateGameObject("Member", parent.GetTransform()).AddComponent<Drifter>();
    }
    for (int i = 0; i < 10; ++i) world.Step(kFrame); // started, every list at its size

    Bench::AllocationScope allocations;
    for (auto _ : state) world.Step(kFrame);
    const double perFrame = static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = perFrame;
    state.counters["behaviours_per_s"] =
        benchmark::Counter(1000.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    if (perFrame > 0) state.SkipWithError("the frame allocates in steady state");
}
BENCHMARK(BM_FrameWith1000Behaviours)->Unit(benchmark::kMicrosecond);

} // namespace
