#pragma once
// The bonus chest: every timeBeforeSpawn seconds it appears at a random spot
// of its area. The hero touching it stops and opens the reward panel, whose
// controls call ViewADS (pay the reward) and ClosePanel (close, walk again).
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"

#include <cstdint>

class Cash;

namespace Engine {
template <class T> class TypeBuilder;
}

namespace ADS {

class ADSChestManager : public Engine::Behaviour {
public:
    // With firstLevel, placing starts by itself.
    void Start() override;
    // One more placing routine beside any running one.
    void StartSpawn();
    // Counts an advert offer and opens the panel.
    void ActiveADS();
    // Pays the reward; the panel stays open.
    void ViewADS();
    // Closes the panel and lets the hero walk again.
    void ClosePanel();

    // A new random spot inside the area, at yPositionSpawn.
    Engine::Vec3 SpawnPosition();

    static void Describe(Engine::TypeBuilder<ADSChestManager>& type);

private:
    Engine::Routine SpawnChest();

    Engine::Ref<Engine::GameObject> area; // centre = its position, size along x and z = its local scale
    Engine::Ref<Engine::GameObject> chest;
    Engine::Ref<Engine::GameObject> panelUI;
    Engine::Ref<Cash> cash;
    float yPositionSpawn = 0;
    std::int32_t coins = 0;
    std::int32_t timeBeforeSpawn = 1;
    bool firstLevel = false;
};

} // namespace ADS
