/*
 * Brings a bonus chest back at random spots of an area and handles the reward panel that goes with
 * it. The routine begun by StartSpawn waits, moves the chest and switches it on, over and over.
 * ActiveADS opens the panel; AdvertPanel then calls ViewADS to pay the coins into the cash and
 * ClosePanel to give the hero its movement back.
 */
#include "game/treasure/ADSChestManager.hpp"

#include "game/level/AppController.hpp"
#include "game/player/PlayerMovement.hpp"
#include "game/treasure/Cash.hpp"

#include "engine/core/World.hpp"
#include "engine/platform/AdvertService.hpp"
#include "engine/scene/TypeBuilder.hpp"

namespace ADS {

void ADSChestManager::Start() {
    // The service its panel plays adverts through exists from the start, so
    // that the first tap on Watch, however late, does not make it.
    GetWorld().System<Engine::AdvertService>();
    if (firstLevel) StartSpawn();
}

void ADSChestManager::StartSpawn() { StartRoutine(SpawnChest()); }

Engine::Routine ADSChestManager::SpawnChest() {
    while (true) {
        co_await Engine::Seconds{static_cast<float>(timeBeforeSpawn)};
        // The test has to follow the wait: placed before it, a missing chest would keep the loop
        // turning without ever suspending.
        if (!chest) continue;
        // Moved before it is switched on, so it does not appear at its old spot first.
        chest->GetTransform().SetPosition(SpawnPosition());
        chest->SetActive(true);
    }
}

Engine::Vec3 ADSChestManager::SpawnPosition() {
    Engine::Vec3 centre{0};
    Engine::Vec3 size{0};
    if (area) {
        centre = area->GetTransform().Position();
        size = area->GetTransform().LocalScale();
    }
    Engine::Random& random = GetWorld().GetRandom();
    // The scale is the full width, half to each side: centre 10 and size 4 give x from 8 to 12.
    // Without an area both are 0, which leaves x = 0 and z = 0.
    const float x = random.Range(centre.x - size.x * 0.5f, centre.x + size.x * 0.5f);
    const float z = random.Range(centre.z - size.z * 0.5f, centre.z + size.z * 0.5f);
    return {x, yPositionSpawn, z};
}

void ADSChestManager::ActiveADS() {
    if (AppController* controller = AppController::instance.Get()) controller->viewADSCount += 1;
    if (panelUI) panelUI->SetActive(true);
}

void ADSChestManager::ViewADS() {
    if (cash) cash->PayIn(coins, "an advert");
}

void ADSChestManager::ClosePanel() {
    if (panelUI) panelUI->SetActive(false);
    if (auto* movement = Player::PlayerMovement::Instanse()) movement->SetEnabled(true);
}

void ADSChestManager::Describe(Engine::TypeBuilder<ADSChestManager>& type) {
    type.Field("area", &ADSChestManager::area)
        .Field("chest", &ADSChestManager::chest)
        .Field("panelUI", &ADSChestManager::panelUI)
        .Field("cash", &ADSChestManager::cash)
        .Field("yPositionSpawn", &ADSChestManager::yPositionSpawn)
        .Field("coins", &ADSChestManager::coins)
        .Field("timeBeforeSpawn", &ADSChestManager::timeBeforeSpawn)
        .Field("firstLevel", &ADSChestManager::firstLevel)
        .Operation("StartSpawn", &ADSChestManager::StartSpawn)
        .Operation("ActiveADS", &ADSChestManager::ActiveADS)
        .Operation("ViewADS", &ADSChestManager::ViewADS)
        .Operation("ClosePanel", &ADSChestManager::ClosePanel);
}

} // namespace ADS
