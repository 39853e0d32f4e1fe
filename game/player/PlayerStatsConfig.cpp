#include "game/player/PlayerStatsConfig.hpp"

#include "engine/scene/TypeBuilder.hpp"

namespace Player {

void PlayerStatsConfig::Stat::Describe(Engine::TypeBuilder<Stat>& type) {
    type.Field("speed", &Stat::speed).Field("animationSpeed", &Stat::animationSpeed);
}

void PlayerStatsConfig::Data::Describe(Engine::TypeBuilder<Data>& type) {
    type.Field("currentStat", &Data::currentStat);
}

void PlayerStatsConfig::Describe(Engine::TypeBuilder<PlayerStatsConfig>& type) {
    type.Field("DefaultStat", &PlayerStatsConfig::DefaultStat)
        .Field("Stats", &PlayerStatsConfig::Stats)
        .Field("StatChangedEvent", &PlayerStatsConfig::StatChangedEvent)
        .Field("ID", &PlayerStatsConfig::ID)
        .Field("_Data", &PlayerStatsConfig::_Data)
        .Operation("SetStat", &PlayerStatsConfig::SetStat);
}

void PlayerStatsConfig::OnEnable() { _Data.currentStat = DefaultStat; }

void PlayerStatsConfig::SetStat(int cursor) {
    // Trade steps pass row indices from 0; anything outside the list is ignored.
    if (cursor < 0 || static_cast<std::size_t>(cursor) >= Stats.size()) return;
    _Data.currentStat = Stats[static_cast<std::size_t>(cursor)];
    StatChangedEvent.Invoke();
}

} // namespace Player
