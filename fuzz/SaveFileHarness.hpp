#pragma once
// A small world for the save file fuzzer and its corpus tools: a data folder
// of its own, a save manager, and saveables of every kind of record field
// (int, bool, floats in a nested record, a list of ints), with two objects
// that share a GUID. The GUIDs are fixed, so that saved files load back.
#include "engine/core/World.hpp"
#include "game/persistence/SaveManager.hpp"
#include "game/persistence/Saveable.hpp"
#include "game/persistence/SaveableExample.hpp"

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace SaveFileFuzz {

struct FlagData {
    bool open = false;
    static void Describe(Engine::TypeBuilder<FlagData>& type);
};
struct StatData {
    float maxDistance = 0;
    float speed = 0;
    float animationSpeed = 0;
    static void Describe(Engine::TypeBuilder<StatData>& type);
};
struct TableData {
    bool canPickChest = false;
    StatData currentStat;
    static void Describe(Engine::TypeBuilder<TableData>& type);
};
struct CountsData {
    std::vector<std::int32_t> enemyCounts;
    bool activeBigEnemy = false;
    static void Describe(Engine::TypeBuilder<CountsData>& type);
};

class Flag : public Engine::Behaviour, public Game::SaveLoadSystem::Saveable<Flag, FlagData> {
public:
    void Set(bool open);
};
class Table : public Engine::Asset, public Game::SaveLoadSystem::Saveable<Table, TableData, StatData> {
public:
    void Set(const TableData& record);
};
class Counts : public Engine::Behaviour, public Game::SaveLoadSystem::Saveable<Counts, CountsData> {
public:
    void Set(const CountsData& record);
};

class Harness {
public:
    // `folder` must exist; the save file is "save.data" in it.
    explicit Harness(const std::filesystem::path& folder);
    ~Harness();

    // Loads `bytes` as the save file through the save manager, then checks
    // that every object's record reads back from the text it writes. Returns
    // false when it does not (a fault the fuzzer should report).
    bool LoadAndCheck(std::span<const std::uint8_t> bytes);

    Engine::World& World() { return world_; }
    Game::SaveLoadSystem::SaveManager& Manager() { return *manager_; }
    Game::SaveLoadSystem::SaveableExample& Example() { return *example_; }
    Flag& Gate() { return *gate_; }
    Flag& TwinGate() { return *twin_; }
    Table& StatsTable() { return *table_; }
    Counts& EnemyCounts() { return *counts_; }
    std::filesystem::path SaveFile() const { return folder_ / "save.data"; }

private:
    std::filesystem::path folder_;
    Engine::World world_;
    Game::SaveLoadSystem::SaveManager* manager_ = nullptr;
    Game::SaveLoadSystem::SaveableExample* example_ = nullptr;
    Flag* gate_ = nullptr;
    Flag* twin_ = nullptr;
    Table* table_ = nullptr;
    Counts* counts_ = nullptr;
};

} // namespace SaveFileFuzz
