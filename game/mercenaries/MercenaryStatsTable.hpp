#pragma once
// The strength of all mercenaries and whether they may carry chests: one
// shared, saved asset. The smith's mercenary lines change it (SetStat with the
// level's index, the CanPickChest unlock); every hired mercenary listens to
// StatChangedEvent and applies the new values at once.
#include "engine/scene/Asset.hpp"
#include "engine/scene/Event.hpp"
#include "game/persistence/Saveable.hpp"

#include <vector>

namespace Engine {
template <class T> class TypeBuilder;
}

namespace Mercenary {

// One level of the table (MercenaryStatsTable::Stat).
struct MercenaryStatsTableStat {
    // Carried with each level and saved; mercenaries keep their own approach distance.
    float maxDistance = 0;
    float speed = 0;          // the agents' walking speed, units per second
    float animationSpeed = 0; // the animator's "runMultiplier"
    static void Describe(Engine::TypeBuilder<MercenaryStatsTableStat>& type);
};

// The saved record (MercenaryStatsTable::Data).
struct MercenaryStatsTableData {
    bool canPickChest = false;
    MercenaryStatsTableStat currentStat;
    static void Describe(Engine::TypeBuilder<MercenaryStatsTableData>& type);
};

class MercenaryStatsTable
    : public Engine::Asset,
      public Game::SaveLoadSystem::Saveable<MercenaryStatsTable, MercenaryStatsTableData, MercenaryStatsTableStat> {
public:
    using Stat = MercenaryStatsTableStat;

    static void Describe(Engine::TypeBuilder<MercenaryStatsTable>& type);

    // The level in force.
    const Stat& CurrentStat() const { return _Data.currentStat; }
    // Replaces the level in force and nothing else: no event, no change mark.
    void CurrentStat(const Stat& stat) { _Data.currentStat = stat; }

    bool CanPickChest() const { return _Data.canPickChest; }
    // Marks the table for saving, then raises StatChangedEvent (also when the
    // value does not change).
    void CanPickChest(bool value);

    // Puts level `cursor` of Stats in force, marks the table for saving, then
    // raises StatChangedEvent. An index outside the list changes nothing.
    void SetStat(int cursor);

    // When the asset is loaded: the default level, no chest carrying; nothing
    // is raised or registered.
    void OnEnable() override;
    // Between a load replacing the record and registering: listeners apply the loaded level.
    void OnDataLoaded() { StatChangedEvent.Invoke(); }
    // A saved level no mercenary can walk at (still, or off the world in a
    // frame): what is wrong, or empty.
    static std::string CheckData(const MercenaryStatsTableData& record);

    // Raised whenever the values in force change.
    Engine::Event<> StatChangedEvent;

private:
    Stat DefaultStat;
    std::vector<Stat> Stats;
};

} // namespace Mercenary
