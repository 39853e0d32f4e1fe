/*
 * Builds a small world with a save manager and five saveable objects, and checks loading against
 * it. The constructor gives the saveables fixed GUIDs; LoadAndCheck then writes its bytes to the
 * save file, runs the manager's Initialize and round-trips the records through text. The same
 * objects serve every call. SaveManager also holds process-wide state, which is reset when a
 * harness is built and when it is destroyed.
 */
#include "fuzz/SaveFileHarness.hpp"

#include "engine/platform/Application.hpp"
#include "engine/scene/AssetStore.hpp"

#include <fstream>

namespace SaveFileFuzz {

using Game::SaveLoadSystem::SaveManager;

void FlagData::Describe(Engine::TypeBuilder<FlagData>& type) { type.Field("open", &FlagData::open); }
void StatData::Describe(Engine::TypeBuilder<StatData>& type) {
    type.Field("maxDistance", &StatData::maxDistance)
        .Field("speed", &StatData::speed)
        .Field("animationSpeed", &StatData::animationSpeed);
}
void TableData::Describe(Engine::TypeBuilder<TableData>& type) {
    type.Field("canPickChest", &TableData::canPickChest).Field("currentStat", &TableData::currentStat);
}
void CountsData::Describe(Engine::TypeBuilder<CountsData>& type) {
    type.Field("enemyCounts", &CountsData::enemyCounts).Field("activeBigEnemy", &CountsData::activeBigEnemy);
}

void Flag::Set(bool open) {
    _Data.open = open;
    Registrate();
}
void Table::Set(const TableData& record) {
    _Data = record;
    Registrate();
}
void Counts::Set(const CountsData& record) {
    _Data = record;
    Registrate();
}

namespace {
// The text must be a valid GUID, because the result of Parse is dereferenced without a test.
Engine::Guid G(const char* text) { return *Engine::Guid::Parse(text); }
} // namespace

Harness::Harness(const std::filesystem::path& folder) : folder_(folder) {
    SaveManager::ResetProcessState();
    world_.System<Engine::Application>().SetDataFolder(folder_);
    table_ = &world_.System<Engine::AssetStore>().Create<Table>("Table");
    table_->RegenerateGUID(G("22222222-2222-4222-8222-222222222222"));
    manager_ = &world_.CreateGameObject("SaveManager", &world_.PersistentScene()).AddComponent<SaveManager>();

    world_.CreateScene("Camp", 0);
    example_ = &world_.CreateGameObject("Example").AddComponent<Game::SaveLoadSystem::SaveableExample>();
    example_->RegenerateGUID(G("0a1b2c3d-4e5f-4071-8293-a4b5c6d7e8f9"));
    auto& gates = world_.CreateGameObject("Gates");
    gate_ = &world_.CreateGameObject("Gate", gates.GetTransform()).AddComponent<Flag>();
    gate_->RegenerateGUID(G("33333333-3333-4333-8333-333333333333"));
    twin_ = &world_.CreateGameObject("Twin", gates.GetTransform()).AddComponent<Flag>();
    twin_->RegenerateGUID(G("33333333-3333-4333-8333-333333333333"));
    gates.SetActive(false); // found although inactive
    counts_ = &world_.CreateGameObject("Enemies").AddComponent<Counts>();
    counts_->RegenerateGUID(G("44444444-4444-4444-8444-444444444444"));
}

// The destructor body runs before world_ is destroyed, so the reset happens while the world still
// exists.
Harness::~Harness() { SaveManager::ResetProcessState(); }

bool Harness::LoadAndCheck(std::span<const std::uint8_t> bytes) {
    {
        // The inner scope closes the stream, so the bytes are flushed before Initialize runs.
        std::ofstream file(SaveFile(), std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // Cleared first, so that the test after Initialize shows whether this call set the flag, not
    // an earlier one.
    SaveManager::isGameRunning = false;
    manager_->Initialize();
    if (!SaveManager::isGameRunning) return false;

    Game::SaveLoadSystem::ISaveable* saveables[] = {example_, gate_, twin_, table_, counts_};
    // Compares texts, not records: the first SaveData is the reference, and after LoadData has
    // read it back the second must be identical.
    for (auto* saveable : saveables) {
        std::string text = saveable->SaveData();
        saveable->LoadData(text); // throws, and so fails loudly, if what was written does not read back
        if (saveable->SaveData() != text) return false;
    }
    return true;
}

} // namespace SaveFileFuzz
