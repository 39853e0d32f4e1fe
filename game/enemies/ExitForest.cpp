/*
 * Clears NotAvailable on the health of each enemy in one manager group's pool when its object is
 * switched off, after checking that the manager and the group exist.
 */
#include "game/enemies/ExitForest.hpp"

#include "game/combat/EnemyHealth.hpp"
#include "game/enemies/EnemyManager.hpp"

#include "engine/base/Log.hpp"
#include "engine/scene/TypeBuilder.hpp"

#include <string>

namespace Enemy {

void ExitForest::OnDisable() {
    if (!enemyManager) return;
    // With three groups, 0 to 2 pass; other numbers are logged and change nothing.
    if (countEnemygroup < 0 || static_cast<std::size_t>(countEnemygroup) >= enemyManager->enemies.size()) {
        Engine::Log::Error("ExitForest \"" + GetGameObject().Path() + "\": group " + std::to_string(countEnemygroup) +
                           " does not exist in \"" + enemyManager->GetGameObject().Path() + "\"");
        return;
    }
    // Empty pool entries and members without an EnemyHealth are skipped.
    for (auto& member : enemyManager->enemies[static_cast<std::size_t>(countEnemygroup)].pool)
        if (EnemyHealth* health = member ? member->GetComponent<EnemyHealth>() : nullptr) health->NotAvailable = false;
}

void ExitForest::Describe(Engine::TypeBuilder<ExitForest>& type) {
    type.Field("enemy", &ExitForest::enemy)
        .Field("enemyManager", &ExitForest::enemyManager)
        .Field("countEnemygroup", &ExitForest::countEnemygroup);
}

} // namespace Enemy
