// Path queries over the level-sized walkable grid: 150 x 150 units at 0.25-unit
// cells (600 x 600), with 400 trees, 40 walls and 10 obstacles (gates).
// Each benchmark reports the median, 90th and 99th percentile times of one
// query besides the mean.
#include "bench/support/AllocationCounter.hpp"
#include "engine/core/World.hpp"
#include "engine/navigation/NavMeshObstacle.hpp"
#include "engine/navigation/NavMeshSurface.hpp"
#include "engine/navigation/NavigationSystem.hpp"
#include "engine/physics/Collider.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <utility>
#include <vector>

using namespace Engine;

namespace {

// Times path queries, gate changes and a grid rebuild against one level that the four benchmarks
// share. The constructor places colliders and gates first, then takes the navigation grid and
// collects 512 start and end pairs that pass its checks. RunQueries cycles through those pairs,
// clocks each call by itself and turns the samples into percentiles, while the gate and bake
// benchmarks run loops of their own. The level outlives each benchmark, so one that alters it has
// to put it back for the next.
struct Level {
    World world;
    std::vector<std::pair<Vec3, Vec3>> queries;

    Level() {
        world.CreateScene("Bench");
        auto& surface = world.CreateGameObject("Ground").AddComponent<NavMeshSurface>();
        surface.size = {150, 150};
        surface.cellSize = 0.25f;
        Random& random = world.GetRandom();
        // Centres stay within 74 units of the origin on x and z, one less than half the surface's
        // 150. At y = 1 a box 2 units high spans 0 to 2.
        auto spot = [&] { return Vec3(random.Range(-74.0f, 74.0f), 1, random.Range(-74.0f, 74.0f)); };
        for (int i = 0; i < 400; ++i) {
            GameObject& tree = world.CreateGameObject("Tree");
            tree.GetTransform().SetPosition(spot());
            tree.AddComponent<BoxCollider>().size = {1, 2, 1};
        }
        for (int i = 0; i < 40; ++i) {
            GameObject& wall = world.CreateGameObject("Wall");
            wall.GetTransform().SetPosition(spot());
            wall.GetTransform().SetEulerAngles({0, random.Range(0.0f, 180.0f), 0});
            wall.AddComponent<BoxCollider>().size = {12, 2, 0.4f};
        }
        for (int i = 0; i < 10; ++i) {
            GameObject& gate = world.CreateGameObject("Gate");
            gate.GetTransform().SetPosition(spot());
            gate.AddComponent<NavMeshObstacle>().size = {4, 2, 0.4f};
        }
        NavigationSystem& navigation = world.System<NavigationSystem>();
        const NavMeshGrid& grid = navigation.Grid();
        // Draws until 512 pairs pass, so the level must leave enough free ground for the loop to
        // end. Both ends must be walkable and over 60 units apart, but nothing checks that a path
        // joins them.
        while (queries.size() < 512) {
            Vec3 from = spot(), to = spot();
            from.y = to.y = 0;
            if (grid.IsWalkableAt(from) && grid.IsWalkableAt(to) && glm::distance(from, to) > 60)
                queries.emplace_back(from, to);
        }
    }
};

Level& SharedLevel() {
    // Built on the first call and kept until the program ends. Callers fetch it before their timed
    // loop, so building it is not measured.
    static Level level;
    return level;
}

template <class Query> void RunQueries(benchmark::State& state, Query query) {
    Level& level = SharedLevel();
    std::vector<double> times;
    // Room for 1,048,576 samples up front: push_back then never reallocates, and the allocation
    // count below belongs to the queries. Once full, further queries still run but are not
    // sampled.
    times.reserve(1 << 20);
    for (std::size_t i = 0; i < level.queries.size(); ++i) query(level.queries[i]); // warm up
    Bench::AllocationScope allocations;
    std::size_t i = 0, runs = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        query(level.queries[i]);
        auto stop = std::chrono::steady_clock::now();
        if (times.size() < times.capacity())
            times.push_back(std::chrono::duration<double, std::micro>(stop - start).count());
        i = (i + 1) % level.queries.size();
        ++runs;
    }
    // Read before the counters are filled in, as adding a counter allocates too.
    std::uint64_t made = allocations.Count();
    auto percentile = [&](std::size_t percent) {
        if (times.empty()) return 0.0;
        // With 1,000 samples, 99 percent gives index 990. Any percent below 100 stays inside the
        // vector. nth_element reorders the samples, which does no harm since each call selects
        // afresh.
        auto at = times.begin() + static_cast<std::ptrdiff_t>(times.size() * percent / 100);
        std::nth_element(times.begin(), at, times.end());
        return *at;
    };
    state.counters["median_us"] = percentile(50);
    state.counters["p90_us"] = percentile(90);
    state.counters["p99_us"] = percentile(99);
    state.counters["allocs_per_query"] = static_cast<double>(made) / static_cast<double>(runs);
}

void BM_PathStatus150x150(benchmark::State& state) {
    NavigationSystem& navigation = SharedLevel().world.System<NavigationSystem>();
    RunQueries(state, [&](const std::pair<Vec3, Vec3>& q) {
        benchmark::DoNotOptimize(navigation.PathStatus(q.first, q.second));
    });
}
BENCHMARK(BM_PathStatus150x150);

void BM_FullPath150x150(benchmark::State& state) {
    NavigationSystem& navigation = SharedLevel().world.System<NavigationSystem>();
    NavMeshPath path;
    RunQueries(state, [&](const std::pair<Vec3, Vec3>& q) {
        navigation.CalculatePath(q.first, q.second, path);
        benchmark::DoNotOptimize(path.corners.data());
    });
}
BENCHMARK(BM_FullPath150x150)->Unit(benchmark::kMicrosecond);

// A gate opening or closing changes the grid: the first path after it labels
// the regions and rebuilds the runs the search reads, for the path's mask.
void BM_FirstPathAfterAGateMoves150x150(benchmark::State& state) {
    Level& level = SharedLevel();
    NavigationSystem& navigation = level.world.System<NavigationSystem>();
    NavMeshObstacle* gate = level.world.FindComponents<NavMeshObstacle>(*level.world.ActiveScene()).front();
    NavMeshPath path;
    std::size_t i = 0;
    for (auto _ : state) {
        // Flips the gate each time, so closing and opening alternate and both count in the mean,
        // along with the path after them.
        gate->SetEnabled(!gate->IsEnabled());
        const auto& [from, to] = level.queries[i];
        navigation.CalculatePath(from, to, path);
        benchmark::DoNotOptimize(path.corners.data());
        i = (i + 1) % level.queries.size();
    }
    // An odd number of iterations leaves the gate switched over, and later benchmarks would then
    // query a different level.
    gate->SetEnabled(true);
}
BENCHMARK(BM_FirstPathAfterAGateMoves150x150)->Unit(benchmark::kMillisecond);

void BM_BakeGrid150x150(benchmark::State& state) {
    Level& level = SharedLevel();
    NavMeshSurface& surface = *level.world.System<NavigationSystem>().Surface();
    for (auto _ : state) surface.BuildNavMesh();
}
BENCHMARK(BM_BakeGrid150x150)->Unit(benchmark::kMillisecond);

} // namespace
