/*
 * Enters the enemy components and the two records that EnemyManager uses in the type registry. The
 * records go in ahead of EnemyManager, and EnemyManagerData is known there as "EnemyManager.Data",
 * not by its C++ name.
 */
#include "game/enemies/RegisterEnemyTypes.hpp"

#include "game/enemies/CloudManager.hpp"
#include "game/enemies/EnemyManager.hpp"
#include "game/enemies/EnemyMove.hpp"
#include "game/enemies/ExitForest.hpp"
#include "game/enemies/UpEnemy.hpp"

#include "engine/scene/TypeRegistry.hpp"

namespace Enemy {

void RegisterEnemyTypes(Engine::TypeRegistry& registry) {
    registry.AddComponent<CloudManager>("CloudManager");
    registry.AddRecord<EnemyData>("EnemyData");
    registry.AddRecord<EnemyManagerData>("EnemyManager.Data");
    registry.AddComponent<EnemyManager>("EnemyManager");
    registry.AddComponent<EnemyMove>("EnemyMove");
    registry.AddComponent<UpEnemy>("UpEnemy");
    registry.AddComponent<ExitForest>("ExitForest");
}

} // namespace Enemy
