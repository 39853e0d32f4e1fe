// The save system's costs: registering from an accessor that runs every
// frame (it must not allocate), writing a save of a level's worth of records,
// and loading it at start.
#include "bench/support/AllocationCounter.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Application.hpp"
#include "game/persistence/SaveManager.hpp"
#include "game/persistence/SaveableExample.hpp"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>

using namespace Game::SaveLoadSystem;

namespace {

// A save manager and `count` saveables, all registered, with their data folder in memory when possible.
struct SaveWorld {
    // Stays empty when mkdtemp fails, since only a made folder is stored here.
    std::filesystem::path folder;
    Engine::World world;
    SaveManager* manager = nullptr;
    std::vector<SaveableExample*> saveables;

    explicit SaveWorld(int count) {
        std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
        std::string pattern = (base / "save-bench-XXXXXX").string();
        // mkdtemp writes the unique name over the X's in place, so `pattern` holds the real folder
        // name after the call.
        if (::mkdtemp(pattern.data())) folder = pattern;
        // Process-wide state left by an earlier benchmark is cleared before this world gets its
        // own manager.
        SaveManager::ResetProcessState();
        Engine::Log::SetStandardErrorEnabled(false); // the save system's lines, at every save
        // Set before the SaveManager is added, so the manager does not start with another folder.
        world.System<Engine::Application>().SetDataFolder(folder);
        manager = &world.CreateGameObject("SaveManager", &world.PersistentScene()).AddComponent<SaveManager>();
        world.CreateScene("Camp", 0);
        // A fixed seed gives the same GUIDs in every run, so timings compare like with like.
        std::mt19937_64 random(1);
        for (int i = 0; i < count; ++i) {
            auto& saveable = world.CreateGameObject("Saveable").AddComponent<SaveableExample>();
            saveable.RegenerateGUID(Engine::Guid::Generate(random));
            // Values differ per record: 0, 37, 74 and so on, up to 7363 for the last of 200.
            saveable.LoadData("{\"savingStuff\":" + std::to_string(i * 37) + "}");
            saveables.push_back(&saveable);
        }
    }
    ~SaveWorld() {
        Engine::Log::SetStandardErrorEnabled(true);
        SaveManager::ResetProcessState();
        // The error_code overload reports a failed removal without throwing, which a destructor
        // must not do.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

void BM_RegistrateRegisteredObject(benchmark::State& state) {
    SaveWorld save(200);
    SaveableExample& saveable = *save.saveables[100];
    // Opened after the setup, so building and registering the 200 saveables is not counted.
    Bench::AllocationScope allocations;
    for (auto _ : state) ISaveableRegistrator::Registrate(saveable);
    state.counters["allocations/call"] =
        benchmark::Counter(double(allocations.Count()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RegistrateRegisteredObject);

void BM_SerializeData(benchmark::State& state) {
    SaveWorld save(static_cast<int>(state.range(0)));
    for (auto _ : state) save.manager->SerializeData();
    // Counts records, not saves: 1000 iterations with 200 records report 200000 items, so the
    // rates of both sizes can be compared.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SerializeData)->Arg(20)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_Initialize(benchmark::State& state) {
    SaveWorld save(static_cast<int>(state.range(0)));
    // Initialize needs a save to load, and writing it here keeps that cost out of the timed loop.
    save.manager->SerializeData();
    for (auto _ : state) save.manager->Initialize();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Initialize)->Arg(20)->Arg(200)->Unit(benchmark::kMicrosecond);

} // namespace
