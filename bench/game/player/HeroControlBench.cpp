// Frames of the hero under the player's thumb: the stick circles under the
// finger (a drag every frame, turned by a tilted camera), the hero walks and
// turns, and every second it gains or loses an attack target, so both the
// aiming and the free branch of the movement run.
#include "bench/support/AllocationCounter.hpp"
#include "tests/game/player/HeroRig.hpp"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

struct ThumbOnTheStick {
    PlayerTest::HeroRig rig;
    int frame = 0;

    ThumbOnTheStick() {
        rig.stick.camera.GetTransform().SetEulerAngles({50, 0, 0});
        rig.stick.Touch({500, 300});
    }

    void Frame() {
        ++frame;
        float angle = static_cast<float>(frame) * 0.05f;
        rig.stick.DragTo({500 + 80 * std::cos(angle), 300 + 80 * std::sin(angle)});
        if (frame % 60 == 0) {
            if (rig.attack.CurrentTarget) rig.attack.CurrentTarget = nullptr;
            else rig.Target(rig.Body().Position() + Engine::Vec3(std::sin(angle) * 8, 0, std::cos(angle) * 8));
        }
        rig.world.Step(PlayerTest::HeroRig::kFrame);
    }
};

void BM_HeroControlFrame(benchmark::State& state) {
    ThumbOnTheStick thumb;
    for (int i = 0; i < 240; ++i) thumb.Frame(); // warm up: both branches, every parameter set
    Bench::AllocationScope allocations;
    std::uint64_t frames = 0;
    for (auto _ : state) {
        thumb.Frame();
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations.Count()) / static_cast<double>(frames);
}
BENCHMARK(BM_HeroControlFrame)->Unit(benchmark::kMicrosecond);

} // namespace
