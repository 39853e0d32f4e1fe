// Loading a scene of 2,000 objects from JSON text, and instancing a template
// of 20 objects 1,000 times.
#include "bench/support/AllocationCounter.hpp"
#include "engine/core/World.hpp"
#include "engine/scene/Event.hpp"
#include "engine/scene/Instantiate.hpp"
#include "engine/RegisterEngineTypes.hpp"
#include "engine/scene/SceneLoader.hpp"
#include "engine/scene/TemplateStore.hpp"
#include "engine/scene/TypeRegistry.hpp"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace Engine;

namespace {

// A component with the usual mix of fields: numbers, a placement, references and a bound hook.
class Crate : public Behaviour {
public:
    // Ties names in the JSON to members. The strings have to match the keys and the "Open"
    // operation that CrateObject writes, so a rename must be made in both places.
    static void Describe(TypeBuilder<Crate>& type) {
        type.Field("coins", &Crate::coins)
            .Field("speed", &Crate::speed)
            .Field("label", &Crate::label)
            .Field("offset", &Crate::offset)
            .Field("lid", &Crate::lid)
            .Field("next", &Crate::next)
            .Field("levels", &Crate::levels)
            .Field("OpenEvent", &Crate::OpenEvent)
            .Operation("Open", &Crate::Open);
    }
    // Named by the hook that the previous crate in the ring binds to its OpenEvent.
    void Open() { ++opened; }

    std::int32_t coins = 0;
    float speed = 0;
    std::string label;
    Vec3 offset{0};
    // Both references are written as object paths in the text; `lid` ends at the object itself,
    // `next` at the Crate component on it.
    Ref<GameObject> lid;
    Ref<Crate> next;
    std::vector<std::int32_t> levels;
    Event<> OpenEvent;
    int opened = 0;
};

// Run for each benchmark's own registry before its loader is configured, so that the type name
// "Crate" in the text is known.
void Register(TypeRegistry& registry) {
    RegisterEngineTypes(registry);
    registry.AddComponent<Crate>("Crate");
}

// One object of 20: a crate whose fields point at its lid and at the next crate of its group.
std::string CrateObject(const std::string& name, const std::string& lid, const std::string& next) {
    // The arguments are pasted in without escaping, so they must hold no quotes or backslashes.
    // `lid` and `next` are each used twice, as a field and as a hook's target.
    return R"({"name": ")" + name + R"(", "transform": {"position": [1, 0, 2], "rotation": [0, 45, 0]},
        "components": [{"type": "Crate", "fields": {"coins": 10, "speed": 2.5, "label": "crate",
            "offset": [0, 1, 0], "lid": ")" +
           lid + R"(", "next": ")" + next + R"(", "levels": [1, 2, 3],
            "OpenEvent": [{"target": ")" +
           lid + R"(", "operation": "SetActive", "argument": true},
                          {"target": ")" +
           next + R"(", "component": "Crate", "operation": "Open"}]}}],
        "children": [{"name": "Lid"}]})";
}

// `groups` root objects of 10 crates with a lid each: 20 objects per group.
std::string Group(const std::string& name, const std::string& prefix) {
    std::string text = R"({"name": ")" + name + R"(", "children": [)";
    for (int i = 0; i < 10; ++i) {
        std::string crate = "Crate" + std::to_string(i);
        // The crates form a ring: crate 9 points back to crate 0. Crate 0 names crate 1 before the
        // text has described it, so references reach forwards as well as backwards.
        std::string next = prefix + "Crate" + std::to_string((i + 1) % 10);
        text += (i ? ", " : "") + CrateObject(crate, prefix + crate + "/Lid", next);
    }
    return text + "]}";
}

std::string SceneOf(int groups) {
    std::string text = R"({"objects": [)";
    for (int g = 0; g < groups; ++g) {
        // The group's name is also the prefix of its paths, as in "Group3/Crate0/Lid". Without it,
        // all groups would use the same paths.
        std::string name = "Group" + std::to_string(g);
        text += (g ? ", " : "") + Group(name, name + "/");
    }
    return text + "]}";
}

void BM_LoadScene2000Objects(benchmark::State& state) {
    TypeRegistry registry;
    Register(registry);
    World world;
    auto& loader = world.System<SceneLoader>();
    loader.Configure(registry, std::filesystem::temp_directory_path());
    const std::string text = SceneOf(100); // 100 groups of 20 objects
    std::size_t objects = 0;
    for (auto _ : state) {
        // The text is passed from memory, so reading a scene file is not part of the time.
        auto result = loader.LoadSceneText(text, "scenes/Bench.json");
        if (!result) {
            state.SkipWithError(result.Error().c_str());
            break;
        }
        // Counting and unloading are left out of the time. The unload lets each load start without
        // the objects of the one before.
        state.PauseTiming();
        // Each crate has one lid, so 100 groups of 10 crates give 2,000; the group roots are not
        // counted.
        objects = world.FindComponents<Crate>(**result).size() * 2;
        world.UnloadScene(**result);
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(objects);
    state.counters["bytes_of_json"] = static_cast<double>(text.size());
}
BENCHMARK(BM_LoadScene2000Objects)->Unit(benchmark::kMillisecond);

void BM_Instantiate20ObjectTemplate1000Times(benchmark::State& state) {
    TypeRegistry registry;
    Register(registry);
    const auto folder = std::filesystem::temp_directory_path() / "scene-data-bench";
    std::filesystem::create_directories(folder / "templates");
    // The temporary stream closes at the end of this statement, so the file is complete before
    // LoadGameData runs. The empty prefix makes paths start below the template's root, as in
    // "Crate0/Lid".
    std::ofstream(folder / "templates" / "CrateGroup.json") << Group("CrateGroup", "");
    World world;
    auto& loader = world.System<SceneLoader>();
    loader.Configure(registry, folder);
    auto loaded = loader.LoadGameData();
    // Removed before the result is checked, so a failed load leaves no folder behind either.
    std::filesystem::remove_all(folder);
    if (!loaded) {
        state.SkipWithError(loaded.Error().c_str());
        return;
    }
    GameObject& original = *world.System<TemplateStore>().Find("CrateGroup")->root;
    std::uint64_t allocations = 0, instances = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A new scene each time, so that one unload clears all the copies and they do not pile up
        // between iterations.
        Scene& scene = world.CreateScene("Bench");
        Transform& pool = world.CreateGameObject("Pool", &scene).GetTransform();
        state.ResumeTiming();
        // Starts after the scene and pool exist and is read before the unload, so it counts the
        // copying alone.
        Bench::AllocationScope counted;
        for (int i = 0; i < 1000; ++i) benchmark::DoNotOptimize(&Instantiate(original, &pool));
        allocations += counted.Count();
        instances += 1000;
        state.PauseTiming();
        world.UnloadScene(scene);
        state.ResumeTiming();
    }
    state.counters["allocs_per_instance"] = static_cast<double>(allocations) / static_cast<double>(instances);
}
// An iteration makes 1,000 copies, so its time in milliseconds reads directly as microseconds per
// copy.
BENCHMARK(BM_Instantiate20ObjectTemplate1000Times)->Unit(benchmark::kMillisecond);

} // namespace
