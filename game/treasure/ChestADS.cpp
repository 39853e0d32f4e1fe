/*
 * Reacts to the hero's touch alone: it tells the manager first, then switches its own object off
 * and disables hero movement through the movement singleton.
 */
#include "game/treasure/ChestADS.hpp"

#include "game/player/PlayerMovement.hpp"
#include "game/treasure/ADSChestManager.hpp"

#include "engine/scene/TypeBuilder.hpp"

namespace ADS {

void ChestADS::OnTriggerEnter(Engine::GameObject& other) {
    if (!other.CompareTag("Player")) return;
    if (manager) manager->ActiveADS();
    GetGameObject().SetActive(false);
    if (auto* movement = Player::PlayerMovement::Instanse()) movement->SetEnabled(false);
}

void ChestADS::Describe(Engine::TypeBuilder<ChestADS>& type) { type.Field("manager", &ChestADS::manager); }

} // namespace ADS
