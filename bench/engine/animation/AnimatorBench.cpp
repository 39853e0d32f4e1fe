// Frames of a level's animators: 200 characters, each with a controller of
// four states, a float and a trigger set every frame, clip tracks on two child
// objects, and animation events that reach a registered component.
#include "bench/support/AllocationCounter.hpp"
#include "engine/animation/Animator.hpp"
#include "engine/animation/AnimatorControllerLoader.hpp"
#include "engine/core/World.hpp"
#include "engine/RegisterEngineTypes.hpp"
#include "engine/scene/SceneLoader.hpp"
#include "engine/scene/TypeRegistry.hpp"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace Engine;

namespace {

// Parses one controller from this JSON, gives it to 200 characters that share it, and times world
// steps while changing parameters move them between states. Names tie the parts together: track
// paths match the child objects Crowd builds, event functions match the operations Listener
// registers, and parameter names match those Frame sets. Each frame sets the parameters first and
// then steps the world. The listeners count the events that reach them, which the benchmark
// reports beside the heap allocations.
const char* kCharacter = R"({
  "parameters": [{"name": "Vertical", "type": "float"}, {"name": "hit", "type": "trigger"}],
  "clips": [
    {"name": "Idle", "length": 1.2, "loop": true, "tracks": [
      {"path": "Body", "property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.6, "value": [0, 0.05, 0]}, {"time": 1.2, "value": [0, 0, 0]}]}]},
    {"name": "Run", "length": 0.6, "loop": true,
     "events": [{"time": 0.1, "function": "Step"}, {"time": 0.4, "function": "Step"}],
     "tracks": [
      {"path": "Body", "property": "rotation", "keys": [{"time": 0, "value": [5, 0, 0]}, {"time": 0.3, "value": [10, 0, 0]}, {"time": 0.6, "value": [5, 0, 0]}]},
      {"path": "Body/Weapon", "property": "rotation", "keys": [{"time": 0, "value": [0, -20, 0]}, {"time": 0.6, "value": [0, 20, 0]}]}]},
    {"name": "Hit", "length": 0.3, "events": [{"time": 0.15, "function": "Hurt", "argument": 1}]}
  ],
  "states": [
    {"name": "Idle", "clip": "Idle", "transitions": [{"to": "Run", "conditions": [{"parameter": "Vertical", "greater": 0.1}]}]},
    {"name": "Run", "clip": "Run", "transitions": [{"to": "Idle", "conditions": [{"parameter": "Vertical", "less": 0.1}]}]},
    {"name": "Hit", "clip": "Hit", "transitions": [{"to": "Idle", "exitTime": 1}]},
    {"name": "Dead"}
  ],
  "anyState": [{"to": "Hit", "conditions": [{"parameter": "hit"}]}]
})";

struct Listener : Behaviour {
    int steps = 0;
    int hurt = 0;
    // The clips' events call these operations by name, so the strings must equal the "function"
    // values in kCharacter.
    static void Describe(TypeBuilder<Listener>& type) {
        type.Operation("Step", &Listener::Step).Operation("Hurt", &Listener::Hurt);
    }
    void Step() { ++steps; }
    // The Hit clip's event passes 1, so hurt grows by one per event and can be added to steps as a
    // count.
    void Hurt(std::int32_t amount) { hurt += amount; }
};

struct Crowd {
    TypeRegistry registry;
    World world;
    std::unique_ptr<AnimatorController> controller;
    std::vector<Animator*> animators;
    std::vector<Listener*> listeners;
    int frame = 0;

    Crowd() {
        RegisterEngineTypes(registry);
        registry.AddComponent<Listener>("Listener");
        world.System<SceneLoader>().Configure(registry, "data");
        controller = ReadAnimatorController(kCharacter, "Character.json", StateMachineBehaviourFactory{});
        world.CreateScene("Bench");
        for (int i = 0; i < 200; ++i) {
            GameObject& character = world.CreateGameObject("Character");
            // Body hangs under the object that carries the Animator and Weapon under Body, as the
            // track paths "Body" and "Body/Weapon" require.
            GameObject& body = world.CreateGameObject("Body", character.GetTransform());
            world.CreateGameObject("Weapon", body.GetTransform());
            listeners.push_back(&character.AddComponent<Listener>());
            animators.push_back(&character.AddComponent<Animator>(controller.get()));
        }
    }

    void Frame() {
        ++frame;
        for (std::size_t i = 0; i < animators.size(); ++i) {
            // Neighbours get opposite values, which swap every 40 frames: character 0 gets 0 at
            // frame 39 and 1 at frame 40, on either side of the 0.1 threshold between Idle and
            // Run.
            animators[i]->SetFloat("Vertical", ((frame / 40 + static_cast<int>(i)) % 2) ? 1.0f : 0.0f);
            // Adding the index staggers the hits: character 0 is triggered at frame 90 and
            // character 5 at frame 85, so two or three are hit per frame instead of all 200 at
            // once.
            if ((frame + static_cast<int>(i)) % 90 == 0) animators[i]->SetTrigger("hit");
        }
        world.Step(1.0f / 60.0f);
    }
};

void BM_Animate200Characters(benchmark::State& state) {
    Crowd crowd;
    for (int i = 0; i < 600; ++i) crowd.Frame(); // warm up: every state, event and argument seen
    Bench::AllocationScope allocations;
    std::uint64_t frames = 0;
    for (auto _ : state) {
        crowd.Frame();
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations.Count()) / static_cast<double>(frames);
    // The listeners counted during the warm-up too, so the total is divided by crowd.frame, which
    // includes those 600 frames.
    int events = 0;
    for (Listener* listener : crowd.listeners) events += listener->steps + listener->hurt;
    state.counters["events_per_frame"] = static_cast<double>(events) / static_cast<double>(crowd.frame);
}
BENCHMARK(BM_Animate200Characters)->Unit(benchmark::kMicrosecond);

} // namespace
