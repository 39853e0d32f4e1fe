// The level at its busiest, headless: the autopilot plays a new game for half
// an hour of game time, with the developer key Q pressed now and then so that
// it can buy everything (five mercenaries hired, the forest's groups at their
// largest waves with their big enemies, the gates open, mines running), then
// every measured frame has the hero attacking, mercenaries fighting and
// carrying, arrows and thrown weapons, coins and clouds in flight. Only the
// world's frame is timed and its allocations counted; the autopilot's own
// reading and deciding stands for a finger and is left out of both.
//
// BM_PeakFrame10x plays a copy of the level made by the benchmark before the
// first frame (nothing of it is shipped): every enemy group fields ten times
// its enemies (ten times the spawn points, each copy a little off the
// original, and its first wave full), and the mercenaries' pool is ten times
// as large; after the warm-up every mercenary is hired. Its population comes
// and goes with the waves (fifty mercenaries clear a group in a minute or two,
// and it comes back once its chest is home), so the enemies up and the agents
// are counted every second of the measured frames: their mean, least and most
// state what the time was measured on, not one moment of it.
#include "app/autopilot/Autopilot.hpp"
#include "bench/support/AllocationCounter.hpp"
#include "bench/support/CampSession.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/navigation/NavMeshAgent.hpp"
#include "engine/scene/Instantiate.hpp"
#include "game/combat/EnemyHealth.hpp"
#include "game/enemies/EnemyManager.hpp"
#include "game/mercenaries/MercenaryManager.hpp"
#include "game/mercenaries/MercenaryScript.hpp"
#include "game/treasure/CoinFlight.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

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

constexpr int kCopies = 10;

// Ten times every enemy group: each spawn point gets nine more around it,
// each group ten times its pool and a full first wave. Before the first
// frame, when the managers fill their pools.
void MultiplyEnemyGroups(Engine::World& world) {
    for (Enemy::EnemyManager* manager : world.FindComponents<Enemy::EnemyManager>(*world.ActiveScene())) {
        for (Enemy::EnemyData& group : manager->enemies) {
            const std::vector<Engine::Ref<Engine::GameObject>> points = group.spawnPoins;
            for (const Engine::Ref<Engine::GameObject>& point : points) {
                if (!point) continue;
                for (int copy = 1; copy < kCopies; ++copy) {
                    const float angle = static_cast<float>(copy) * 2.4f;
                    const float radius = 1.2f + 0.25f * static_cast<float>(copy);
                    Engine::GameObject& made = Engine::Instantiate(*point, point->GetTransform().Parent());
                    made.GetTransform().SetPosition(point->GetTransform().Position() +
                                                    Engine::Vec3(std::cos(angle), 0, std::sin(angle)) * radius);
                    group.spawnPoins.emplace_back(made);
                }
            }
            group.amount *= kCopies;
            // The first wave adds one: the group starts full, as far as its spawn points go.
            group.countNow = std::min(group.amount, static_cast<std::int32_t>(group.spawnPoins.size())) - 1;
        }
    }
}

// Ten times the mercenaries' pool, made as the manager makes its own.
void MultiplyMercenaries(Engine::World& world) {
    for (Mercenary::MercenaryManager* manager :
         world.FindComponents<Mercenary::MercenaryManager>(*world.ActiveScene())) {
        if (manager->Pool.empty() || !manager->Pool.front()) continue;
        const std::size_t more = manager->Pool.size() * (kCopies - 1);
        for (std::size_t i = 0; i < more; ++i) {
            Engine::GameObject& made =
                Engine::Instantiate(manager->Pool.front()->GetGameObject(), &manager->GetTransform());
            auto* mercenary = made.GetComponent<Mercenary::MercenaryScript>();
            manager->Pool.emplace_back(mercenary);
            if (mercenary) mercenary->AddRoutineRoom();
            made.SetActive(false);
        }
    }
}

void HireEveryMercenary(Engine::World& world) {
    for (Mercenary::MercenaryManager* manager : world.FindComponents<Mercenary::MercenaryManager>(*world.ActiveScene()))
        for (std::size_t i = 0; i < manager->Pool.size(); ++i) manager->ActivateInstanse(nullptr);
}

// The population of the measured frames, counted outside the timed part.
class PopulationCount {
public:
    static constexpr std::uint64_t kEveryFrames = 60;

    void Take(Engine::World& world) {
        Add(enemies_, CountUp<Enemy::EnemyHealth>(world, [](auto& e) { return e.alive; }));
        Add(agents_, CountUp<Engine::NavMeshAgent>(world, [](auto& a) { return a.IsActiveAndEnabled(); }));
        ++samples_;
    }
    void Report(benchmark::State& state) const {
        if (samples_ == 0) return;
        Report(state, "enemies_up", enemies_);
        Report(state, "agents", agents_);
    }

private:
    struct Range {
        double sum = 0;
        int least = 0, most = 0;
    };
    void Add(Range& range, int count) {
        range.sum += count;
        range.least = samples_ == 0 ? count : std::min(range.least, count);
        range.most = std::max(range.most, count);
    }
    void Report(benchmark::State& state, const std::string& name, const Range& range) const {
        state.counters[name] = range.sum / static_cast<double>(samples_);
        state.counters[name + "_min"] = range.least;
        state.counters[name + "_max"] = range.most;
    }

    Range enemies_, agents_;
    std::uint64_t samples_ = 0;
};

void RunPeakFrame(benchmark::State& state, bool tenTimes) {
    Bench::CampSession camp;
    if (!camp.error.empty()) {
        state.SkipWithError(camp.error.c_str());
        return;
    }
    if (tenTimes) {
        MultiplyEnemyGroups(camp.World());
        MultiplyMercenaries(camp.World());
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
    if (tenTimes) HireEveryMercenary(camp.World());
    for (int i = 0; i < 600; ++i) play(kFrame);

    std::uint64_t allocations = 0;
    std::uint64_t frames = 0;
    double slowest = 0;
    PopulationCount population;
    std::vector<double> times;
    times.reserve(static_cast<std::size_t>(state.max_iterations));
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
        if (times.size() < times.capacity()) times.push_back(seconds);
        if (frames % PopulationCount::kEveryFrames == 0) population.Take(camp.World());
        ++frames;
    }
    if (times.empty()) return;
    std::sort(times.begin(), times.end());
    Engine::World& world = camp.World();
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["slowest_us"] = slowest * 1e6;
    state.counters["p99_us"] = times[std::min(times.size() - 1, times.size() * 99 / 100)] * 1e6;
    population.Report(state);
    state.counters["mercenaries"] = CountUp<Mercenary::MercenaryScript>(world, [](auto&) { return true; });
    state.counters["coins_flying"] = CountUp<CoinFlight>(world, [](auto&) { return true; });
    state.counters["routine_frames"] = static_cast<double>(Engine::detail::RoutineFrameCount());
    state.SetLabel(tenTimes ? "ten times the population, after 30 game minutes of the autopilot"
                            : "after 30 game minutes of the autopilot");
}

void BM_PeakFrame(benchmark::State& state) { RunPeakFrame(state, false); }
BENCHMARK(BM_PeakFrame)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(20000);

void BM_PeakFrame10x(benchmark::State& state) { RunPeakFrame(state, true); }
BENCHMARK(BM_PeakFrame10x)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(20000);

} // namespace
