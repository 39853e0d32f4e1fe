/*
 * Holds the movement row that PlayerMovement reads on every Move through CurrentStat. OnEnable
 * puts DefaultStat in force, SetStat copies a row of Stats over it, and CheckData judges a saved
 * row by its walking speed and animation speed together.
 */
#include "game/player/PlayerStatsConfig.hpp"

#include "engine/scene/TypeBuilder.hpp"
#include "game/persistence/SavedRange.hpp"

namespace Player {

void PlayerStatsConfigStat::Describe(Engine::TypeBuilder<PlayerStatsConfigStat>& type) {
    type.Field("speed", &PlayerStatsConfigStat::speed).Field("animationSpeed", &PlayerStatsConfigStat::animationSpeed);
}

void PlayerStatsConfigData::Describe(Engine::TypeBuilder<PlayerStatsConfigData>& type) {
    type.Field("currentStat", &PlayerStatsConfigData::currentStat);
}

void PlayerStatsConfig::Describe(Engine::TypeBuilder<PlayerStatsConfig>& type) {
    type.Field("DefaultStat", &PlayerStatsConfig::DefaultStat)
        .Field("Stats", &PlayerStatsConfig::Stats)
        .Field("StatChangedEvent", &PlayerStatsConfig::StatChangedEvent);
    DescribeSaveable(type);
    type.Operation("SetStat", &PlayerStatsConfig::SetStat);
}

std::string PlayerStatsConfig::CheckData(const PlayerStatsConfigData& record) {
    return Game::SaveLoadSystem::OutsideWalkingRow(record.currentStat.speed, record.currentStat.animationSpeed);
}

void PlayerStatsConfig::OnEnable() { _Data.currentStat = DefaultStat; }

void PlayerStatsConfig::SetStat(int cursor) {
    // Trade steps pass row indices from 0; anything outside the list is ignored.
    if (cursor < 0 || static_cast<std::size_t>(cursor) >= Stats.size()) return;
    // The row is copied before the event is raised, so a listener that reads CurrentStat gets the
    // new speed. With three rows, cursor 2 takes the last one, while 3 has already returned above.
    _Data.currentStat = Stats[static_cast<std::size_t>(cursor)];
    StatChangedEvent.Invoke();
    Registrate();
}

} // namespace Player
