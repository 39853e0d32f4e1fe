/*
 * Ties the combat components and their data records to the names the registry knows them by.
 */
#include "game/combat/RegisterCombatTypes.hpp"

#include "engine/scene/TypeRegistry.hpp"
#include "game/combat/BossHealth.hpp"
#include "game/combat/BossManager.hpp"
#include "game/combat/EnemyHealth.hpp"
#include "game/combat/HitFlash.hpp"
#include "game/combat/PlayerDamage.hpp"

void RegisterCombatTypes(Engine::TypeRegistry& registry) {
    registry.AddComponent<PlayerDamage>("PlayerDamage");
    registry.AddRecord<HealthBoss>("HealthBoss");
    // The names need not match the C++ types: BossHealthData goes by "BossHealth.Data", and the
    // Enemy types are added without their namespace.
    registry.AddRecord<BossHealthData>("BossHealth.Data");
    registry.AddComponent<BossHealth>("BossHealth");
    registry.AddComponent<BossManager>("BossManager");
    registry.AddRecord<Enemy::DamageAndSprite>("DamageAndSprite");
    registry.AddComponent<Enemy::EnemyHealth>("EnemyHealth");
    registry.AddComponent<HitFlash>("HitFlash");
}
