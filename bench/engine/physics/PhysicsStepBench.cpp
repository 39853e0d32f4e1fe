// Physics at the level's density and beyond: 500, 2,000 and 8,000 colliders
// spread so that every 150 x 150 units hold 500 of them (the area grows with
// the count), a fifth of them on kinematic bodies that walk in circles
// through trigger volumes. At constant density a step should grow linearly
// with the count and a ray cast of fixed length hardly at all.
#include "bench/support/AllocationCounter.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

using namespace Engine;

namespace {

struct Field {
    World world;
    std::vector<Transform*> movers;
    std::vector<Vec3> centres;
    float angle = 0;

    // `blocks` times 500 colliders over `blocks` times 150 x 150 units.
    explicit Field(int blocks) {
        world.CreateScene("Bench");
        Random& random = world.GetRandom();
        const float half = 75.0f * std::sqrt(static_cast<float>(blocks));
        auto place = [&](const char* name) -> GameObject& {
            GameObject& object = world.CreateGameObject(name);
            object.GetTransform().SetPosition({random.Range(-half, half), 0, random.Range(-half, half)});
            return object;
        };
        for (int block = 0; block < blocks; ++block) {
            for (int i = 0; i < 200; ++i) place("Tree").AddComponent<BoxCollider>().size = {1, 4, 1};
            for (int i = 0; i < 150; ++i) {
                auto& volume = place("Volume").AddComponent<SphereCollider>();
                volume.isTrigger = true;
                volume.radius = 2;
            }
            for (int i = 0; i < 50; ++i) place("Rock").AddComponent<CapsuleCollider>();
            for (int i = 0; i < 100; ++i) {
                GameObject& walker = place("Walker");
                walker.AddComponent<CapsuleCollider>();
                walker.AddComponent<Rigidbody>();
                movers.push_back(&walker.GetTransform());
                centres.push_back(walker.GetTransform().Position());
            }
        }
    }

    void Step() {
        angle += 0.02f;
        for (std::size_t i = 0; i < movers.size(); ++i)
            movers[i]->SetPosition(centres[i] + Vec3(std::cos(angle + static_cast<float>(i)) * 6, 0,
                                                     std::sin(angle + static_cast<float>(i)) * 6));
        world.System<PhysicsWorld>().OnPhysicsStep();
    }
};

int Blocks(const benchmark::State& state) { return static_cast<int>(state.range(0) / 500); }

void BM_PhysicsStepAtLevelDensity(benchmark::State& state) {
    Field field(Blocks(state));
    for (int i = 0; i < 400; ++i) field.Step(); // warm up: every buffer has grown to its size
    Bench::AllocationScope allocations;
    std::uint64_t steps = 0;
    std::size_t contacts = 0;
    for (auto _ : state) {
        field.Step();
        contacts += field.world.System<PhysicsWorld>().ContactCount();
        ++steps;
    }
    state.counters["allocs_per_step"] = static_cast<double>(allocations.Count()) / static_cast<double>(steps);
    state.counters["contacts"] = static_cast<double>(contacts) / static_cast<double>(steps);
}
BENCHMARK(BM_PhysicsStepAtLevelDensity)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMicrosecond);

// 15-unit rays from the middle of the field, turning a little each time.
void BM_RaycastAtLevelDensity(benchmark::State& state) {
    Field field(Blocks(state));
    for (int i = 0; i < 10; ++i) field.Step();
    PhysicsWorld& physics = field.world.System<PhysicsWorld>();
    Bench::AllocationScope allocations;
    float angle = 0;
    RaycastHit hit;
    std::uint64_t casts = 0, hits = 0;
    for (auto _ : state) {
        angle += 0.1f;
        hits += physics.Raycast({0, 1, 0}, {std::cos(angle), 0, std::sin(angle)}, hit, 15) ? 1 : 0;
        ++casts;
    }
    state.counters["allocs_per_cast"] = static_cast<double>(allocations.Count()) / static_cast<double>(casts);
    state.counters["hit_ratio"] = static_cast<double>(hits) / static_cast<double>(casts);
}
BENCHMARK(BM_RaycastAtLevelDensity)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMicrosecond);

} // namespace
