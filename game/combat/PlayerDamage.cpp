#include "game/combat/PlayerDamage.hpp"

#include "game/combat/ArrowScript.hpp"
#include "game/combat/BossHealth.hpp"
#include "game/combat/BossManager.hpp"
#include "game/combat/EnemyHealth.hpp"
#include "game/enemies/EnemyManager.hpp"
#include "game/items/Inventory.hpp"
#include "game/items/PoolItems.hpp"

#include "engine/core/World.hpp"
#include "engine/scene/TypeBuilder.hpp"

#include <algorithm>

using Items::TypeItems;

void PlayerDamage::Start() {
    // One entry per projectile ever launched: room for every item of the pools, so that no shot allocates.
    if (pool) shots_.reserve(pool->Size());
    StartRoutine(FillTargets());
    StartRoutine(View());
}

// A shot whose enemy and boss are both cleared has already made its callback, so its projectile is
// left to finish its stick and return by itself.
void PlayerDamage::OnDestroy() {
    // The hit callbacks refer to this component: flights still under way end here.
    for (Shot& shot : shots_)
        if (shot.projectile && (shot.enemy || shot.boss)) shot.projectile->GetGameObject().SetActive(false);
}

// Runs once and appends to whatever target already holds. Members that join a pool later are not
// picked up, and empty references are harmless because IsInView skips them.
Engine::Routine PlayerDamage::FillTargets() {
    co_await Engine::NextFrame{}; // the enemy managers fill their pools before their first frame
    for (const Engine::Ref<Enemy::EnemyManager>& manager : enemyManagers) {
        if (!manager) continue;
        for (const Enemy::EnemyData& group : manager->enemies)
            for (const Engine::Ref<Engine::GameObject>& member : group.pool) target.push_back(member);
    }
    if (bossManager)
        for (const Engine::Ref<Engine::GameObject>& boss : bossManager->bosses) target.push_back(boss);
}

Engine::Routine PlayerDamage::View() {
    for (;;) {
        IsInView();
        co_await Engine::Seconds{0.2f};
    }
}

// Each pass starts from nothing, so a target that has left range, cone or sight is dropped even
// when no other replaces it. With candidates at 6 and 4 units the second wins.
void PlayerDamage::IsInView() {
    CurrentTarget = nullptr;
    minDistanse = std::numeric_limits<float>::max();
    const Engine::Vec3 hero = GetTransform().Position();
    for (const Engine::Ref<Engine::GameObject>& candidate : target) {
        Engine::GameObject* t = candidate.Get();
        if (!t || !t->ActiveInHierarchy() || !InSight(*t)) continue;
        float distance = glm::distance(hero, t->GetTransform().Position());
        if (distance < minDistanse) { // equal distances keep the earlier one in the list
            minDistanse = distance;
            CurrentTarget = t;
        }
    }
    // Having a target is not enough to attack: the hero must also carry an item that hurts it.
    if (CurrentTarget) CheckForAttackAvailable();
    else DisableAttack();
}

bool PlayerDamage::InSight(Engine::GameObject& t) {
    if (!enemyEye) return false; // without an eye the hero sees nothing
    const Engine::Vec3 hero = GetTransform().Position();
    const Engine::Vec3 position = t.GetTransform().Position();
    // The cheap tests first: only candidates in range and in the cone cost a ray.
    if (glm::distance(hero, position) > attackDistance) return false;
    const Engine::Transform& eye = enemyEye->GetTransform();
    if (glm::dot(Engine::Normalized(position - hero), eye.Forward()) < FOV) return false;
    // The first collider along the line of sight must sit on the candidate's own root.
    const Engine::Vec3 origin = eye.Position();
    if (!GetWorld().System<Engine::PhysicsWorld>().Raycast(origin, position - origin, hit, attackDistance))
        return false;
    return &hit.collider->GetGameObject() == &t;
}

// Returns a pointer into the inventory's own list, so use it before the inventory changes. Only
// the first stack of the kind counts; null means no such stack or no inventory.
const Items::ArrowData* PlayerDamage::FirstStack(TypeItems kind) const {
    const Items::Inventory* inventory = Items::Inventory::instance.Get();
    if (!inventory) return nullptr;
    auto stack = std::find_if(inventory->Items.begin(), inventory->Items.end(),
                              [kind](const Items::ArrowData& s) { return s.typeItems == kind; });
    return stack != inventory->Items.end() ? &*stack : nullptr;
}

void PlayerDamage::CheckForAttackAvailable() {
    Engine::GameObject& t = *CurrentTarget;
    if (BossHealth* boss = t.GetComponent<BossHealth>()) {
        // The first living section for which the hero carries items.
        for (const HealthBoss& section : boss->healths) {
            // With an arrow section at 0 and a sword section at 3, a hero carrying swords is
            // switched to swords. A living section without matching items is passed over for the
            // next one.
            if (section.hitPoints < 1) continue;
            const Items::ArrowData* stack = FirstStack(section.typeItems);
            if (stack && stack->amount >= 1) return SwitchAttackState(stack->typeItems);
        }
        return DisableAttack();
    }
    if (Enemy::EnemyHealth* enemy = t.GetComponent<Enemy::EnemyHealth>()) {
        // A dying enemy leaves the animator flags and the weapon kind as they are.
        if (!enemy->alive) return;
        const Items::ArrowData* stack = FirstStack(enemy->typeItems);
        if (stack && stack->amount >= 1) SwitchAttackState(enemy->typeItems);
        else DisableAttack();
    }
}

// Arrows use the bow animation and the other weapons the throw, so one flag is set and the other
// cleared in the same step. Chest is no weapon and leaves both untouched.
void PlayerDamage::SwitchAttackState(TypeItems typeItems) {
    currentWeaponType = typeItems;
    if (typeItems == TypeItems::Chest || !animator) return;
    bool bow = typeItems == TypeItems::Arrow;
    animator->SetBool("AttackAvailable", bow);
    animator->SetBool("ThrowAvailable", !bow);
}

// Leaves currentWeaponType alone: the next SwitchAttackState replaces it.
void PlayerDamage::DisableAttack() {
    if (animator) {
        animator->SetBool("AttackAvailable", false);
        animator->SetBool("ThrowAvailable", false);
    }
    HideProjectile();
}

// Null covers both a kind without a model and a model that is not assigned. ShowProjectile then
// shows nothing, and a flight given a null start begins where the projectile already is.
Engine::GameObject* PlayerDamage::HandModel(TypeItems kind) const {
    switch (kind) {
    case TypeItems::Arrow: return arrow.Get();
    case TypeItems::Sword: return sword.Get();
    case TypeItems::StarSmall: return suriken.Get();
    case TypeItems::BigAxe: return axe.Get();
    case TypeItems::Chest: break;
    }
    return nullptr;
}

// The list holds pointers so that the references are not copied. The bow is not in it and stays as
// it is.
void PlayerDamage::HideProjectile() {
    for (const Engine::Ref<Engine::GameObject>* model : {&arrow, &axe, &sword, &suriken})
        if (*model) (*model)->SetActive(false);
}

void PlayerDamage::ShowProjectile() {
    if (Engine::GameObject* model = HandModel(currentWeaponType)) model->SetActive(true);
}

// Acts on the target of the latest pass, which may differ from the one the animation began with.
// Hence the target and the weapon kind are checked again before anything is spent.
void PlayerDamage::AttackCallback() {
    HideProjectile();
    Engine::GameObject* t = CurrentTarget.Get();
    if (!t || !t->ActiveInHierarchy()) return;
    if (Enemy::EnemyHealth* enemy = t->GetComponent<Enemy::EnemyHealth>()) {
        // The kind must be compared here, because the enemy's TakeDamage receives only a number
        // and would accept a hit of any kind. A boss gets the kind with the hit.
        if (currentWeaponType != enemy->typeItems) return DisableAttack(); // nothing is spent
        // The shot's first member, the projectile, stays null until Launch has one from the pool.
        return Launch(enemy->AimPoint ? *enemy->AimPoint : *t, {nullptr, enemy, nullptr});
    }
    if (BossHealth* boss = t->GetComponent<BossHealth>()) {
        auto section = std::find_if(boss->healths.begin(), boss->healths.end(),
                                    [this](const HealthBoss& s) { return s.typeItems == currentWeaponType; });
        if (section == boss->healths.end()) return; // nothing is spent
        Launch(boss->AimPoint ? *boss->AimPoint : *t, {nullptr, nullptr, boss});
    }
}

void PlayerDamage::Launch(Engine::GameObject& aim, Shot shot) {
    // Spend one item. A release that finds the stack already empty (between
    // the last spend and the next view pass) makes nothing from nothing.
    const Items::ArrowData* stack = FirstStack(currentWeaponType);
    if (!stack || stack->amount < 1) return;
    Items::Inventory::instance->RemoveArrow(stack->typeItems, 1);
    Items::ArrowScript* projectile = pool ? pool->GetProjectile(currentWeaponType) : nullptr;
    if (!projectile) return; // spent, and nothing flies

    shot.projectile = projectile;
    auto slot = std::find_if(shots_.begin(), shots_.end(), [&](const Shot& s) { return s.projectile == projectile; });
    if (slot != shots_.end()) *slot = std::move(shot);
    else shots_.push_back(std::move(shot));

    projectile->GetGameObject().SetActive(true);
    // Two plain pointers, so the callback needs no heap; the projectile calls
    // it from its own flight, and this component ends open flights when it goes.
    projectile->FlyToTarget(HandModel(currentWeaponType), &aim, [this, projectile] { OnProjectileHit(*projectile); });
}

// The target may have been destroyed during the flight; its reference then yields null and no
// damage is dealt.
void PlayerDamage::OnProjectileHit(Items::ArrowScript& projectile) {
    auto slot = std::find_if(shots_.begin(), shots_.end(), [&](const Shot& s) { return s.projectile == &projectile; });
    if (slot == shots_.end()) return;
    // Each hit of the hero deals exactly 1 point, whatever the weapon's damage.
    if (Enemy::EnemyHealth* enemy = slot->enemy.Get()) enemy->TakeDamage(1);
    else if (BossHealth* boss = slot->boss.Get()) boss->TakeDamage(1, projectile.typeItems);
    // Marks the shot as done, so OnDestroy will not cut off the projectile's stick and return.
    slot->enemy = nullptr;
    slot->boss = nullptr;
}

// Scene data and callers reach members by these strings, so spellings such as "minDistanse" and
// "suriken" must stay as they are.
void PlayerDamage::Describe(Engine::TypeBuilder<PlayerDamage>& type) {
    type.Field("animator", &PlayerDamage::animator)
        .Field("attackDistance", &PlayerDamage::attackDistance)
        .Field("enemyEye", &PlayerDamage::enemyEye)
        .Field("target", &PlayerDamage::target)
        .Field("pool", &PlayerDamage::pool)
        .Field("bossManager", &PlayerDamage::bossManager)
        .Field("enemyManagers", &PlayerDamage::enemyManagers)
        .Field("arrow", &PlayerDamage::arrow)
        .Field("bow", &PlayerDamage::bow)
        .Field("sword", &PlayerDamage::sword)
        .Field("suriken", &PlayerDamage::suriken)
        .Field("axe", &PlayerDamage::axe)
        .Field("FOV", &PlayerDamage::FOV)
        .Field("CurrentTarget", &PlayerDamage::CurrentTarget)
        .Field("minDistanse", &PlayerDamage::minDistanse)
        .Field("currentWeaponType", &PlayerDamage::currentWeaponType)
        .Operation("ShowProjectile", &PlayerDamage::ShowProjectile)
        .Operation("AttackCallback", &PlayerDamage::AttackCallback)
        .Operation("HideProjectile", &PlayerDamage::HideProjectile);
}
