#pragma once
// The hero's movement stats: a default row, the upgrade rows and the row in
// force. The row in force is saved; buying a hero upgrade selects a row by index.
#include "engine/scene/Asset.hpp"
#include "engine/scene/Event.hpp"

#include <string>
#include <vector>

namespace Engine {
template <class T> class TypeBuilder;
}

namespace Player {

class PlayerStatsConfig : public Engine::Asset {
public:
    struct Stat {
        static void Describe(Engine::TypeBuilder<Stat>& type);
        float speed = 0;          // walking speed at full stick, units per second
        float animationSpeed = 0; // multiplier of the walking animation
    };
    struct Data {
        static void Describe(Engine::TypeBuilder<Data>& type);
        Stat currentStat;
    };

    static void Describe(Engine::TypeBuilder<PlayerStatsConfig>& type);

    // A copy of the row in force.
    Stat CurrentStat() const { return _Data.currentStat; }
    // Puts row `cursor` of Stats in force, tells the listeners, then marks the
    // asset for saving. An index outside the list changes nothing.
    void SetStat(int cursor);

    // When the asset is loaded: the default row is in force (nothing raised or saved).
    void OnEnable() override;

    // Raised after the row in force changed or was loaded.
    Engine::Event<> StatChangedEvent;

private:
    Stat DefaultStat;
    std::vector<Stat> Stats;
    std::string ID;
    Data _Data;
};

} // namespace Player
