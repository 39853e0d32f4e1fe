// The world's frame at the level's scale:
//   * FrameWith10000IdleMeshRenderers: 10,000 objects that only draw (a mesh
//     renderer each, 100 groups of 100), nothing moving: the frame's cost for
//     scenery, without the drawing itself.
//   * PoolOf1000: 1,000 pooled objects out in the level (mesh renderer, box
//     trigger and a behaviour that counts its updates), all but one active;
//     with argument 1 each frame puts the inactive one back and takes another
//     one out, as pools do when they hand out items. The difference between
//     the two is what a switch off and on costs.
#include "bench/support/AllocationCounter.hpp"
#include "engine/core/World.hpp"
#include "engine/graphics/MeshRenderer.hpp"
#include "engine/physics/Collider.hpp"

#include <benchmark/benchmark.h>

#include <vector>

using namespace Engine;

namespace {

constexpr float kFrame = 1.0f / 60;

class Counter : public Behaviour {
public:
    void Update() override { ++updates; }
    int updates = 0;
};

void ReportAllocations(benchmark::State& state, const Bench::AllocationScope& allocations) {
    const double perFrame = static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = perFrame;
    if (perFrame > 0) state.SkipWithError("the frame allocates in steady state");
}

void BM_FrameWith10000IdleMeshRenderers(benchmark::State& state) {
    World world;
    world.CreateScene("Bench");
    for (int group = 0; group < 100; ++group) {
        GameObject& parent = world.CreateGameObject("Group");
        auto column = static_cast<float>(group % 10), row = static_cast<float>(group / 10);
        parent.GetTransform().SetPosition({column * 10, 0, row * 10});
        for (int i = 0; i < 100; ++i) {
            GameObject& rock = world.CreateGameObject("Rock", parent.GetTransform());
            rock.GetTransform().SetLocalPosition({static_cast<float>(i % 10), 0, static_cast<float>(i / 10)});
            auto& renderer = rock.AddComponent<MeshRenderer>();
            renderer.SetRotation({0, static_cast<float>(i) * 7, 0});
            renderer.SetScale({0.5f, 0.8f, 0.5f});
        }
    }
    for (int i = 0; i < 10; ++i) world.Step(kFrame);
    Bench::AllocationScope allocations;
    for (auto _ : state) world.Step(kFrame);
    ReportAllocations(state, allocations);
}
BENCHMARK(BM_FrameWith10000IdleMeshRenderers)->Unit(benchmark::kMicrosecond);

void BM_PoolOf1000(benchmark::State& state) {
    World world;
    world.CreateScene("Bench");
    GameObject& pool = world.CreateGameObject("Pool");
    std::vector<GameObject*> members;
    for (int i = 0; i < 1000; ++i) {
        GameObject& member = world.CreateGameObject("Item", pool.GetTransform());
        member.GetTransform().SetLocalPosition({static_cast<float>(i % 40), 0, static_cast<float>(i / 40)});
        member.AddComponent<MeshRenderer>();
        member.AddComponent<BoxCollider>().isTrigger = true;
        member.AddComponent<Counter>();
        member.SetActive(i != 0);
        members.push_back(&member);
    }
    const bool toggle = state.range(0) == 1;
    std::size_t out = 0; // the inactive member
    auto frame = [&] {
        if (toggle) {
            members[out]->SetActive(true);
            out = (out + 7) % members.size();
            members[out]->SetActive(false);
        }
        world.Step(kFrame);
    };
    for (int i = 0; i < 300; ++i) frame();
    Bench::AllocationScope allocations;
    for (auto _ : state) frame();
    ReportAllocations(state, allocations);
    state.SetLabel(toggle ? "a member switched off and one on per frame" : "no switching");
}
BENCHMARK(BM_PoolOf1000)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
