#pragma once
// The hero's movement stats: a default row, the upgrade rows and the row in
// force. The row in force is saved; buying a hero upgrade selects a row by index.
#include "engine/scene/Asset.hpp"
#include "engine/scene/Event.hpp"
#include "game/persistence/Saveable.hpp"

#include <vector>

namespace Engine {
template <class T> class TypeBuilder;
}

namespace Player {

// One row of the table (PlayerStatsConfig::Stat).
struct PlayerStatsConfigStat {
    float speed = 0;          // walking speed at full stick, units per second
    float animationSpeed = 0; // multiplier of the walking animation
    static void Describe(Engine::TypeBuilder<PlayerStatsConfigStat>& type);
};

// The saved record (PlayerStatsConfig::Data).
struct PlayerStatsConfigData {
    PlayerStatsConfigStat currentStat;
    static void Describe(Engine::TypeBuilder<PlayerStatsConfigData>& type);
};

class PlayerStatsConfig
    : public Engine::Asset,
      public Game::SaveLoadSystem::Saveable<PlayerStatsConfig, PlayerStatsConfigData, PlayerStatsConfigStat> {
public:
    using Stat = PlayerStatsConfigStat;

    static void Describe(Engine::TypeBuilder<PlayerStatsConfig>& type);

    // A copy of the row in force.
    Stat CurrentStat() const { return _Data.currentStat; }
    // Puts row `cursor` of Stats in force, tells the listeners, then marks the
    // asset for saving. An index outside the list changes nothing.
    void SetStat(int cursor);

    // When the asset is loaded: the default row is in force; nothing is raised or registered.
    void OnEnable() override;
    // Between a load replacing the record and registering: listeners see the loaded row.
    void OnDataLoaded() { StatChangedEvent.Invoke(); }
    // A saved row outside what any level can hold (the hero would leave the
    // world in a frame, or never move): what is wrong, or empty.
    static std::string CheckData(const PlayerStatsConfigData& record);

    // Raised after the row in force changed or was loaded.
    Engine::Event<> StatChangedEvent;

private:
    Stat DefaultStat;
    std::vector<Stat> Stats;
};

} // namespace Player
