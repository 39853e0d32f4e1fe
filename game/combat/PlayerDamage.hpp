#pragma once
// The hero's automatic attack. Five times a second the view pass picks the
// nearest enemy or boss that is in range, inside the view cone and in clear
// sight, and publishes it as CurrentTarget (the movement turns the hero to
// it). When the hero carries an item of a kind that hurts it, the animator is
// switched into the bow attack (arrows) or the throwing attack (the others).
// The attack clips call back: ShowProjectile puts the weapon in the hand, and
// AttackCallback, at the release, spends one item and launches a pooled
// projectile of that kind, whose arrival deals 1 point of damage.
#include "game/items/TypeItems.hpp"

#include "engine/animation/Animator.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/physics/PhysicsWorld.hpp"

#include <limits>
#include <vector>

namespace Engine {
template <class T> class TypeBuilder;
}

namespace Items {
class ArrowScript;
class PoolItems;
struct ArrowData;
} // namespace Items

namespace Enemy {
class EnemyHealth;
class EnemyManager;
} // namespace Enemy

class BossHealth;
class BossManager;

class PlayerDamage : public Engine::Behaviour {
public:
    // The target of the last view pass, or none; it may have died since.
    Engine::Ref<Engine::GameObject> CurrentTarget;
    // The kind the attack was last switched to: shown, spent and launched.
    Items::TypeItems currentWeaponType = Items::TypeItems::Arrow;

    void Start() override;
    void OnDestroy() override;

    // Shows the hand model of currentWeaponType (called by the attack clips).
    void ShowProjectile();
    // The release (called by the attack clips once per cycle).
    void AttackCallback();
    // Hides the four hand models.
    void HideProjectile();

    static void Describe(Engine::TypeBuilder<PlayerDamage>& type);

private:
    friend class PlayerDamageProbe; // benchmarks time the view pass on its own

    // A projectile in flight and what it will hurt on arrival.
    struct Shot {
        Engine::Ref<Items::ArrowScript> projectile;
        Engine::Ref<Enemy::EnemyHealth> enemy;
        Engine::Ref<BossHealth> boss;
    };

    Engine::Routine FillTargets();
    Engine::Routine View();
    void IsInView();
    // The distance, cone and sight tests of one candidate.
    bool InSight(Engine::GameObject& t);
    void CheckForAttackAvailable();
    void SwitchAttackState(Items::TypeItems typeItems);
    void DisableAttack();

    Engine::GameObject* HandModel(Items::TypeItems kind) const;
    const Items::ArrowData* FirstStack(Items::TypeItems kind) const;
    void Launch(Engine::GameObject& aim, Shot shot);
    void OnProjectileHit(Items::ArrowScript& projectile);

    Engine::Ref<Engine::Animator> animator;   // "AttackAvailable" and "ThrowAvailable"
    float attackDistance = 15;                // the greatest distance, also the sight ray's length
    Engine::Ref<Engine::GameObject> enemyEye; // forward: the view direction; position: where sight rays start
    std::vector<Engine::Ref<Engine::GameObject>> target; // every attackable object, filled once
    Engine::Ref<Items::PoolItems> pool;                  // where projectiles come from
    Engine::Ref<BossManager> bossManager;
    std::vector<Engine::Ref<Enemy::EnemyManager>> enemyManagers;
    Engine::Ref<Engine::GameObject> arrow; // the hand models, also the launch points
    Engine::Ref<Engine::GameObject> bow;   // never switched here
    Engine::Ref<Engine::GameObject> sword;
    Engine::Ref<Engine::GameObject> suriken;
    Engine::Ref<Engine::GameObject> axe;
    float FOV = 0.5f;       // the smallest cosine between the view direction and a target
    Engine::RaycastHit hit; // the last sight ray's result
    float minDistanse = std::numeric_limits<float>::max();

    std::vector<Shot> shots_; // one entry per projectile ever launched; reused
};
