// The level at its busiest, headless: the autopilot plays a new game for half
// an hour of game time, with the developer key Q pressed now and then so that
// it can buy everything (five mercenaries hired, the forest's groups at their
// largest waves with their big enemies, the gates open, mines running), then
// every measured frame has the hero attacking, mercenaries fighting and
// carrying, arrows and thrown weapons, coins and clouds in flight. Only the
// world's frame is timed and its allocations counted; the autopilot's own
// reading and deciding stands for a finger and is left out of both.
#include "app/Autopilot.hpp"
#include "bench/support/AllocationCounter.hpp"
#include "bench/support/CampSession.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "game/combat/EnemyHealth.hpp"
#include "game/mercenaries/MercenaryScript.hpp"
#include "game/treasure/CoinFlight.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

namespace {

constexpr float kWarmUpFrame = 1.0f / 30;
constexpr double kWarmUpSeconds = 30 * 60;
constexpr float kFrame = 1.0f / 60;
// When the warm-up presses Q (10000 coins each): what an ordinary half hour
// earns is not enough to hire all five mercenaries.
constexpr double kCashKeyEverySeconds = 5 * 60;

template <class T, class Up> int CountUp(Engine::World& world, Up up) {
    int count = 0;
    for (T* component : world.FindComponents<T>(*world.ActiveScene(), false))
        if (component->GetGameObject().ActiveInHierarchy() && up(*component)) ++count;
    return count;
}

void BM_PeakFrame(benchmark::State& state) {
    Bench::CampSession camp;
    if (!camp.error.empty()) {
        state.SkipWithError(camp.error.c_str());
        return;
    }
    App::Autopilot pilot([&camp](const App::TimelineEvent& event) { camp.Session().Deliver(event); });
    auto play = [&](float frame) {
        pilot.Frame(camp.World(), camp.Session().Clock());
        camp.Session().Frame(frame);
    };
    double nextCashKey = kCashKeyEverySeconds;
    for (double t = 0; t < kWarmUpSeconds; t += kWarmUpFrame) {
        if (t >= nextCashKey) {
            nextCashKey += kCashKeyEverySeconds;
            camp.Session().Deliver({0, App::TimelineEventType::KeyDown, Engine::Vec2(0), Engine::KeyCode::Q});
            play(kWarmUpFrame);
            camp.Session().Deliver({0, App::TimelineEventType::KeyUp, Engine::Vec2(0), Engine::KeyCode::Q});
        }
        play(kWarmUpFrame);
    }
    for (int i = 0; i < 600; ++i) play(kFrame);

    std::uint64_t allocations = 0;
    std::uint64_t frames = 0;
    double slowest = 0;
    for (auto _ : state) {
        pilot.Frame(camp.World(), camp.Session().Clock());
        const std::uint64_t before = Bench::AllocationCount();
        const auto start = std::chrono::steady_clock::now();
        {
            Bench::AllocationTraceScope trace;
            camp.Session().Frame(kFrame);
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        allocations += Bench::AllocationCount() - before;
        state.SetIterationTime(seconds);
        slowest = std::max(slowest, seconds);
        ++frames;
    }
    Engine::World& world = camp.World();
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["slowest_us"] = slowest * 1e6;
    state.counters["enemies_up"] = CountUp<Enemy::EnemyHealth>(world, [](auto& e) { return e.alive; });
    state.counters["mercenaries"] = CountUp<Mercenary::MercenaryScript>(world, [](auto&) { return true; });
    state.counters["coins_flying"] = CountUp<CoinFlight>(world, [](auto&) { return true; });
    state.counters["routine_frames"] = static_cast<double>(Engine::detail::RoutineFrameCount());
    state.SetLabel("after 30 game minutes of the autopilot");
}
BENCHMARK(BM_PeakFrame)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(20000);

} // namespace
