#include "game/player/PlayerStatsConfig.hpp"

#include "engine/base/JsonText.hpp"
#include "engine/scene/TypeBuilder.hpp"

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

namespace {
// The level is about 60 m across: a hero faster than this would cross it in a
// frame or two, which no upgrade row means to allow.
constexpr float kFastestSpeed = 100;
constexpr float kFastestAnimation = 20;

std::string Outside(const char* field, float value, float largest) {
    if (value >= 0 && value <= largest) return "";
    std::string text = "field \"currentStat." + std::string(field) + "\" holds ";
    Engine::JsonText::AppendFloat(text, value);
    Engine::JsonText::AppendFloat(text += ", outside 0 to ", largest);
    return text;
}
} // namespace

std::string PlayerStatsConfig::CheckData(const PlayerStatsConfigData& record) {
    std::string wrong = Outside("speed", record.currentStat.speed, kFastestSpeed);
    return wrong.empty() ? Outside("animationSpeed", record.currentStat.animationSpeed, kFastestAnimation) : wrong;
}

void PlayerStatsConfig::OnEnable() { _Data.currentStat = DefaultStat; }

void PlayerStatsConfig::SetStat(int cursor) {
    // Trade steps pass row indices from 0; anything outside the list is ignored.
    if (cursor < 0 || static_cast<std::size_t>(cursor) >= Stats.size()) return;
    _Data.currentStat = Stats[static_cast<std::size_t>(cursor)];
    StatChangedEvent.Invoke();
    Registrate();
}

} // namespace Player
