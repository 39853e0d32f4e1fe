// Agent avoidance alone, at the shipped level's population and at ten times
// it: crowds of enemies closing on the hero from four sides, mercenaries
// crossing among them, the rest spread over the level. Steering and
// separation as a frame of the navigation runs them.
#include "bench/support/AllocationCounter.hpp"
#include "engine/core/Random.hpp"
#include "engine/navigation/AgentAvoidance.hpp"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

using namespace Engine;

namespace {

std::vector<AvoidanceAgent> Crowds(int agents) {
    Random random(7);
    std::vector<AvoidanceAgent> made;
    const Vec3 hero(0, 0, 40);
    for (int i = 0; i < agents; ++i) {
        AvoidanceAgent agent;
        agent.radius = 0.45f;
        agent.maxSpeed = 3.5f;
        if (i % 4 == 3) { // spread over the level, standing or strolling
            agent.position = Vec3(random.Range(-70.0f, 70.0f), 0, random.Range(-20.0f, 130.0f));
            agent.velocity = agent.desired = Vec3(random.Range(-1.0f, 1.0f), 0, random.Range(-1.0f, 1.0f));
        } else { // in one of four crowds round the hero, walking at it
            const float side = static_cast<float>(i % 4) * 2.1f;
            const Vec3 middle = hero + Vec3(std::cos(side), 0, std::sin(side)) * 9.0f;
            agent.position = middle + Vec3(random.Range(-3.0f, 3.0f), 0, random.Range(-3.0f, 3.0f));
            agent.desired = Normalized(hero - agent.position) * agent.maxSpeed;
            agent.velocity = agent.desired * 0.8f;
            agent.priority = i % 8 == 0 ? 40 : 50;
        }
        made.push_back(agent);
    }
    return made;
}

void BM_AgentAvoidance(benchmark::State& state) {
    const std::vector<AvoidanceAgent> start = Crowds(static_cast<int>(state.range(0)));
    std::vector<AvoidanceAgent> agents = start;
    std::vector<Vec3> push;
    AgentAvoidance avoidance;
    avoidance.Steer(agents, 1.5f);
    avoidance.Separate(agents, push);
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        agents = start;
        Bench::AllocationScope scope;
        avoidance.Steer(agents, 1.5f);
        avoidance.Separate(agents, push);
        allocations += scope.Count();
        benchmark::DoNotOptimize(push.data());
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_AgentAvoidance)->Arg(16)->Arg(165)->Unit(benchmark::kMicrosecond);

} // namespace
