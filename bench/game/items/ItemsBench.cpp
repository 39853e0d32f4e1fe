// The hero standing at four weapon stations while it spends what it gets, in
// steady state: countdowns, item hops from the pools, inventory events, the
// pile on the hero's back growing, shrinking and popping as items land. Built
// from the item data the game ships. Reports the time and the heap
// allocations of one frame.
#include "bench/support/AllocationCounter.hpp"
#include "game/items/Generator.hpp"
#include "game/items/Inventory.hpp"
#include "game/items/RegisterItemsTypes.hpp"
#include "game/items/VisualAnimatorStack.hpp"
#include "game/mercenaries/RegisterMercenaryTypes.hpp"

#include "engine/core/World.hpp"
#include "engine/RegisterEngineTypes.hpp"
#include "engine/scene/SceneLoader.hpp"
#include "engine/scene/TypeRegistry.hpp"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;

// Builds the JSON of one generator object by splicing kind into raw string pieces. The same word
// names the object and fills typeItem, so it has to be an item type the game knows. It goes in
// unescaped, so it must not hold a quote or a backslash. For "Arrow" and -1.5 the result is
// StationArrow at position [-1.500000, 0, 0].
std::string Station(const char* kind, float x) {
    return std::string(R"({"name": "Station)") + kind + R"(", "transform": {"position": [)" + std::to_string(x) +
           R"(, 0, 0]}, "components": [{"type": "Generator", "fields": {"timer": 0.4, "pool": "Pools", "typeItem": ")" +
           kind + R"(", "amountItem": 3, "weapon": "WeaponData"}}]})";
}

// Assembles the scene text from one list of kinds, so that each kind gets a pool, a pile section
// and a station together. A kind added here needs the templates Items/<kind> and
// Items/Pile/<kind>Copy, and the station loop below has to count it too.
std::string CampText() {
    std::string pools;
    std::string sections;
    const char* kinds[] = {"Arrow", "Sword", "StarSmall", "BigAxe"};
    for (const char* kind : kinds) {
        // The separator goes in front of each entry but the first, because JSON allows no comma
        // after the last one.
        if (!pools.empty()) pools += ", ";
        if (!sections.empty()) sections += ", ";
        pools += std::string(R"({"prefabItem": {"template": "Items/)") + kind + R"("}, "countItems": 16, "type": ")" +
                 kind + R"("})";
        sections += std::string(R"({"type": ")") + kind + R"(", "VisualPrefab": {"template": "Items/Pile/)" + kind +
                    R"(Copy"}, "VisualPoolSize": 24})";
    }
    std::string stations;
    // Every station brings its own leading comma, since the list is appended right behind the
    // Pools object. The four stand one unit apart and centred on the hero's x: -1.5, -0.5, 0.5 and
    // 1.5.
    for (int i = 0; i < 4; ++i) stations += ", " + Station(kinds[i], static_cast<float>(i) - 1.5f);
    return R"({"name": "Camp", "objects": [
      {"name": "Hero", "tag": "Player", "transform": {"position": [0, 0, 1]},
       "components": [{"type": "Inventory", "fields": {
         "ItemAddedEvent": [{"target": "Hero/Back", "component": "VisualAnimatorStack", "operation": "Activate"},
                            {"target": "Hero/Back", "component": "PilePop", "operation": "Pop"}],
         "ItemRemovedEvent": [{"target": "Hero/Back", "component": "VisualAnimatorStack", "operation": "Deactivate"}]}}],
       "children": [{"name": "Back", "components": [{"type": "VisualAnimatorStack", "fields": {
         "PoolRoot": "Hero/Back", "Config": "PileConfig", "Sections": [)" +
           sections + R"(]}}, {"type": "PilePop"}]}]},
      {"name": "Pools", "components": [{"type": "PoolItems", "fields": {"itemsPools": [)" +
           pools + "]}}]}" + stations + "]}";
}

// Members are destroyed in reverse order, so registry has to stay declared above world. The throw
// listeners hold this object's address, so a Camp must stay where it was built and not be copied.
struct Camp {
    Engine::TypeRegistry registry; // outlives the world
    fs::path folder;
    Engine::World world;
    Engine::Scene* scene = nullptr;
    Items::Inventory* inventory = nullptr;
    int frame = 0;
    std::uint64_t thrown = 0;
    std::uint64_t spent = 0;

    Camp() {
        Engine::RegisterEngineTypes(registry);
        Items::RegisterItemsTypes(registry);
        Mercenary::RegisterMercenaryTypes(registry);
        // The random suffix keeps runs that overlap from sharing, and then deleting, one another's
        // folder.
        folder = fs::temp_directory_path() / ("items-bench-" + std::to_string(std::random_device{}()));
        for (const char* part : {"templates/Items", "assets/Items"}) {
            // The recursive copy creates the last directory of its target but not the parents, so
            // the path is made first. Only these two trees are copied, which leaves the rest of
            // the shipped data out of the loader's folder.
            fs::create_directories(folder / part);
            fs::copy(fs::path(GAME_DATA_DIR) / part, folder / part, fs::copy_options::recursive);
        }
        auto& loader = world.System<Engine::SceneLoader>();
        loader.Configure(registry, folder);
        // The game data goes in before the scene, whose text refers to item templates by name. A
        // failure throws, and the benchmarks don't catch it, so bad data ends the run instead of
        // timing an empty camp.
        if (auto data = loader.LoadGameData(); !data) throw std::runtime_error(data.Error());
        auto loaded = loader.LoadSceneText(CampText(), "scenes/Camp.json");
        if (!loaded) throw std::runtime_error(loaded.Error());
        scene = *loaded;
        world.SetActiveScene(*scene);
        Engine::GameObject& hero = *scene->Find("Hero");
        inventory = hero.GetComponent<Items::Inventory>();
        for (auto* station : world.FindComponents<Items::Generator>(*scene)) {
            station->ThrowEvent.AddListener([this] { ++thrown; });
            // The scene text gives the hero no collider, so its arrival is reported by hand. No
            // exit is ever sent from here, which leaves the hero at all four stations for the
            // whole run.
            station->OnTriggerEnter(hero);
        }
    }
    ~Camp() {
        std::error_code ignored;
        // With the error code a failed delete is ignored and the folder stays behind. The throwing
        // overload would end the program if it threw from this destructor.
        fs::remove_all(folder, ignored);
    }

    // One frame; every 0.1 s the hero spends one item of each kind it carries (unless it hoards).
    void Step(bool spend = true) {
        world.Step(0.02f);
        // The counter comes first in the condition, so it advances when hoarding too. Frames 1 to
        // 4 return here and frame 5 spends, which is 5 x 0.02 = 0.1 s.
        if (++frame % 5 != 0 || !spend) return;
        // The loop goes by index and reads the size again on each pass, so it holds no iterator
        // across RemoveArrow, which works on this same list.
        for (std::size_t i = 0; i < inventory->Items.size(); ++i)
            if (inventory->Items[i].amount > 0) {
                inventory->RemoveArrow(inventory->Items[i].typeItems, 1);
                ++spent;
            }
    }
};

void BM_HeroAtFourStationsSpendingItsItems(benchmark::State& state) {
    Camp camp;
    // 2000 steps of 0.02 s are 40 s of play with 400 rounds of spending.
    for (int i = 0; i < 2000; ++i) camp.Step(); // warm up: pools, piles and queues at their sizes
    Bench::AllocationScope allocations;
    std::uint64_t frames = 0;
    // Both totals already include the warm-up, so their values here are subtracted from the final
    // ones.
    std::uint64_t thrown = camp.thrown, spent = camp.spent;
    for (auto _ : state) {
        camp.Step();
        ++frames;
    }
    // This counter is filled in first because a new counter allocates. The right side of the
    // assignment is evaluated before the entry is created, so the count leaves that out.
    state.counters["allocs_per_frame"] = static_cast<double>(allocations.Count()) / static_cast<double>(frames);
    // Counts calls of ThrowEvent, which need not equal the number of items handed over.
    state.counters["thrown_per_frame"] = static_cast<double>(camp.thrown - thrown) / static_cast<double>(frames);
    state.counters["spent_per_frame"] = static_cast<double>(camp.spent - spent) / static_cast<double>(frames);
}
BENCHMARK(BM_HeroAtFourStationsSpendingItsItems)->Unit(benchmark::kMicrosecond);

// The hero stands at the four stations and spends nothing: after the warm-up
// it carries far more than its pile shows, and every frame adds more.
void BM_HeroHoardingAtFourStations(benchmark::State& state) {
    Camp camp;
    for (int i = 0; i < 6000; ++i) camp.Step(false); // two minutes: the pile is full long before
    Bench::AllocationScope allocations;
    std::uint64_t frames = 0;
    std::uint64_t thrown = camp.thrown;
    for (auto _ : state) {
        camp.Step(false);
        ++frames;
    }
    int carried = 0;
    for (const Items::ArrowData& stack : camp.inventory->Items) carried += stack.amount;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations.Count()) / static_cast<double>(frames);
    state.counters["thrown_per_frame"] = static_cast<double>(camp.thrown - thrown) / static_cast<double>(frames);
    // Nothing is spent here, so this total grows with the number of iterations and is not
    // comparable between runs of different length.
    state.counters["carried"] = carried;
    auto* pile = camp.scene->Find("Hero/Back")->GetComponent<Items::VisualAnimatorStack>();
    state.counters["pile_copies"] = static_cast<double>(pile->Pile().size());
}
BENCHMARK(BM_HeroHoardingAtFourStations)->Unit(benchmark::kMicrosecond);

} // namespace
