/*
 * Keeps the mercenary level in force in the saved record and announces its changes. Both setters
 * here follow one order: write `_Data`, mark it with Registrate, then raise StatChangedEvent, so a
 * listener that reads the table back finds the new values. OnEnable only fills the record from
 * DefaultStat.
 */
#include "game/mercenaries/MercenaryStatsTable.hpp"

#include "engine/scene/TypeBuilder.hpp"
#include "game/persistence/SavedRange.hpp"

namespace Mercenary {

void MercenaryStatsTableStat::Describe(Engine::TypeBuilder<MercenaryStatsTableStat>& type) {
    type.Field("maxDistance", &MercenaryStatsTableStat::maxDistance)
        .Field("speed", &MercenaryStatsTableStat::speed)
        .Field("animationSpeed", &MercenaryStatsTableStat::animationSpeed);
}

void MercenaryStatsTableData::Describe(Engine::TypeBuilder<MercenaryStatsTableData>& type) {
    type.Field("canPickChest", &MercenaryStatsTableData::canPickChest)
        .Field("currentStat", &MercenaryStatsTableData::currentStat);
}

void MercenaryStatsTable::Describe(Engine::TypeBuilder<MercenaryStatsTable>& type) {
    type.Field("DefaultStat", &MercenaryStatsTable::DefaultStat)
        .Field("Stats", &MercenaryStatsTable::Stats)
        .Field("StatChangedEvent", &MercenaryStatsTable::StatChangedEvent);
    DescribeSaveable(type);
    // CanPickChest names both a getter and a setter, so each cast picks one by its signature.
    // Setting the property therefore also marks the table and raises the event.
    type.Operation("SetStat", &MercenaryStatsTable::SetStat)
        .Property("CanPickChest",
                  static_cast<bool (MercenaryStatsTable::*)() const>(&MercenaryStatsTable::CanPickChest),
                  static_cast<void (MercenaryStatsTable::*)(bool)>(&MercenaryStatsTable::CanPickChest));
}

std::string MercenaryStatsTable::CheckData(const MercenaryStatsTableData& record) {
    // Only the two speeds are checked; maxDistance passes with any value.
    return Game::SaveLoadSystem::OutsideWalkingRow(record.currentStat.speed, record.currentStat.animationSpeed);
}

void MercenaryStatsTable::OnEnable() {
    _Data.currentStat = DefaultStat;
    _Data.canPickChest = false;
}

void MercenaryStatsTable::CanPickChest(bool value) {
    _Data.canPickChest = value;
    Registrate();
    StatChangedEvent.Invoke();
}

void MercenaryStatsTable::SetStat(int cursor) {
    // Trade steps pass level indices from 0; anything outside the list is ignored.
    if (cursor < 0 || static_cast<std::size_t>(cursor) >= Stats.size()) return;
    // With three levels, cursor 2 copies the last one, while 3 has already returned.
    _Data.currentStat = Stats[static_cast<std::size_t>(cursor)];
    Registrate();
    StatChangedEvent.Invoke();
}

} // namespace Mercenary
