// One physics step of a level-sized scene: 500 colliders over 150 x 150 units,
// 100 of them on kinematic bodies that walk in circles through trigger volumes.
#include "bench/support/AllocationCounter.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

using namespace Engine;

namespace {

struct Scene500 {
    World world;
    std::vector<Transform*> movers;
    std::vector<Vec3> centres;
    float angle = 0;

    Scene500() {
        world.CreateScene("Bench");
        Random& random = world.GetRandom();
        auto place = [&](const char* name) -> GameObject& {
            GameObject& object = world.CreateGameObject(name);
            object.GetTransform().SetPosition({random.Range(-75.0f, 75.0f), 0, random.Range(-75.0f, 75.0f)});
            return object;
        };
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

    void Step() {
        angle += 0.02f;
        for (std::size_t i = 0; i < movers.size(); ++i)
            movers[i]->SetPosition(centres[i] + Vec3(std::cos(angle + i) * 6, 0, std::sin(angle + i) * 6));
        world.System<PhysicsWorld>().OnPhysicsStep();
    }
};

void BM_PhysicsStep500Colliders100Moving(benchmark::State& state) {
    Scene500 scene;
    for (int i = 0; i < 400; ++i) scene.Step(); // warm up: every buffer has grown to its size
    Bench::AllocationScope allocations;
    std::uint64_t steps = 0;
    std::size_t contacts = 0;
    for (auto _ : state) {
        scene.Step();
        contacts += scene.world.System<PhysicsWorld>().ContactCount();
        ++steps;
    }
    state.counters["allocs_per_step"] = static_cast<double>(allocations.Count()) / static_cast<double>(steps);
    state.counters["contacts"] = static_cast<double>(contacts) / static_cast<double>(steps);
}
BENCHMARK(BM_PhysicsStep500Colliders100Moving)->Unit(benchmark::kMicrosecond);

void BM_RaycastAcross500Colliders(benchmark::State& state) {
    Scene500 scene;
    scene.Step();
    PhysicsWorld& physics = scene.world.System<PhysicsWorld>();
    Bench::AllocationScope allocations;
    float angle = 0;
    RaycastHit hit;
    for (auto _ : state) {
        angle += 0.1f;
        benchmark::DoNotOptimize(physics.Raycast({0, 1, 0}, {std::cos(angle), 0, std::sin(angle)}, hit, 15));
    }
    state.counters["allocs"] = static_cast<double>(allocations.Count());
}
BENCHMARK(BM_RaycastAcross500Colliders)->Unit(benchmark::kMicrosecond);

} // namespace
