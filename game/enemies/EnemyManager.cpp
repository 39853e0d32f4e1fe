/*
 * Runs groups of enemies in waves, with a chest as the link from one wave to the next. Start fills
 * the pools, and after a short wait LastUpgrate places the first waves and starts two polling
 * routines: CheckEnemy opens a group's chest once none of its members is alive, and CheckChest,
 * finding a chest switched off, places the next wave and brings the chest back. AllSpawn does the
 * placing for both and grows the wave by one where there is room. The sizes reached live in
 * countNow and are mirrored in the record _Data, from which a later start resumes.
 */
#include "game/enemies/EnemyManager.hpp"

#include "game/combat/EnemyHealth.hpp"
#include "game/enemies/EnemyMove.hpp"
#include "game/treasure/DowerChest.hpp"

#include "engine/base/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/scene/Instantiate.hpp"

#include <algorithm>
#include <string>

namespace Enemy {

namespace {
EnemyHealth* HealthOf(const Engine::Ref<Engine::GameObject>& member) {
    return member ? member->GetComponent<EnemyHealth>() : nullptr;
}
// Every member of a pool may be up at once, each walking and choosing targets
// in its own routines: room for all, so that a wave larger than any before
// takes nothing from the heap.
void AddRoutineRoom(Engine::GameObject& enemy, EnemyHealth* health) {
    if (auto* move = enemy.GetComponent<EnemyMove>()) move->AddRoutineRoom();
    if (health) health->AddRoutineRoom();
}
} // namespace

std::vector<std::int32_t>& EnemyManager::enemyCounts() {
    Registrate();
    return _Data.enemyCounts;
}

void EnemyManager::enemyCounts(std::vector<std::int32_t> value) {
    _Data.enemyCounts = std::move(value);
    Registrate();
}

bool EnemyManager::spawnBigEnemy() {
    Registrate();
    return _Data.activeBigEnemy;
}

void EnemyManager::spawnBigEnemy(bool value) {
    _Data.activeBigEnemy = value;
    Registrate();
}

void EnemyManager::Start() {
    FillgPool();
    StartRoutine(LastUpgrate());
}

// A member made from a template that starts switched off has never woken: its
// first spawn, deep in play, would set up its parts then (and allocate). It
// wakes here once, at start, without its health's enabling, which is the
// respawn and its cloud: those come with each spawn at its spawn point.
void EnemyManager::WakeSwitchedOff(Engine::GameObject& enemy, EnemyHealth* health) {
    if (enemy.ActiveSelf()) return;
    const bool healthOn = health && health->IsEnabled();
    if (health) health->SetEnabled(false);
    enemy.SetActive(true);
    enemy.SetActive(false);
    // Only now, with the object off again, since enabling the health on an active object would be
    // a respawn.
    if (health) health->SetEnabled(healthOn);
}

void EnemyManager::FillgPool() {
    for (EnemyData& group : enemies) {
        // With 3 prefabs and an amount of 4 this reserves 13: the amount counts per prefab, and
        // the extra place is for BigEnemy. A negative amount is taken as 0, as the cast would make
        // it huge.
        group.pool.reserve(group.prefabs.size() * static_cast<std::size_t>(std::max(group.amount, 0)) + 1);
        for (auto& prefab : group.prefabs) {
            if (!prefab) continue;
            for (std::int32_t i = 0; i < group.amount; ++i) {
                Engine::GameObject& enemy = Engine::Instantiate(*prefab, &GetTransform());
                EnemyHealth* health = enemy.GetComponent<EnemyHealth>();
                // CheckEnemy goes by this flag alone, not by whether the object is active, so a
                // member waiting in the pool must not carry it.
                if (health) health->alive = false;
                group.pool.emplace_back(enemy);
                AddRoutineRoom(enemy, health);
                WakeSwitchedOff(enemy, health);
                enemy.SetActive(false);
            }
        }
        if (group.BigEnemy) {
            group.pool.push_back(group.BigEnemy);
            EnemyHealth* health = group.BigEnemy->GetComponent<EnemyHealth>();
            AddRoutineRoom(*group.BigEnemy, health);
            WakeSwitchedOff(*group.BigEnemy, health);
        }
        // Every member may end up a child of a spawn point (the dead stay there
        // until they spawn elsewhere): room for all, so that no spawn allocates.
        for (const auto& point : group.spawnPoins)
            if (point) point->ReserveChildren(group.pool.size());
    }
}

std::int32_t EnemyManager::WaveLimit(const EnemyData& group) {
    auto candidates = std::count_if(group.pool.begin(), group.pool.end(), [](const auto& member) {
        const EnemyHealth* health = HealthOf(member);
        return health && health->RandimizePosition;
    });
    return static_cast<std::int32_t>(
        std::min<std::size_t>(static_cast<std::size_t>(candidates), group.spawnPoins.size()));
}

Engine::Routine EnemyManager::LastUpgrate() {
    co_await Engine::Seconds{0.1f};
    const bool restored = enemyCounts().size() == enemies.size();
    count.reserve(enemies.size());
    for (std::size_t i = 0; i < enemies.size(); ++i) {
        EnemyData& group = enemies[i];
        // AllSpawn adds one at its start, so the restored size goes in one lower: a saved 5 with a
        // limit of 4 becomes 3 here and 4 in the wave. The outer max keeps a limit of 0 from
        // giving -1.
        if (restored && enemyCounts()[i] >= 1) {
            // A size saved before the level's data shrank the group would
            // place more enemies than it has candidates or spawn points.
            group.countNow = std::max(std::min(enemyCounts()[i], WaveLimit(group)) - 1, 0);
        }
        AllSpawn(group, static_cast<int>(i));
        count.push_back(group.countNow);
    }
    // Without a fitting record the sizes just reached become the record, and from then on AllSpawn
    // keeps `count` in step with it.
    if (!restored) {
        enemyCounts(count);
        countIsRecord_ = true;
    }
    // Started only after the first waves: in a group not yet placed, CheckEnemy could find nobody
    // alive and open the chest.
    StartRoutine(CheckEnemy());
    StartRoutine(CheckChest());
}

// `count` is the group's index here and hides the member of the same name, hence this->count
// below. The candidate list enemyChangeNow is shared by all groups and must be empty on entry; the
// clear at the end sees to that.
void EnemyManager::AllSpawn(EnemyData& enemyData, int count) {
    for (auto& member : enemyData.pool)
        if (EnemyHealth* health = HealthOf(member); health && health->RandimizePosition)
            enemyChangeNow.push_back(member);

    const auto index = static_cast<std::size_t>(count);
    if (enemyData.countNow < static_cast<std::int32_t>(enemyData.pool.size()) &&
        enemyData.countNow < static_cast<std::int32_t>(enemyData.spawnPoins.size())) {
        ++enemyData.countNow;
        // In a first pass without a fitting record there may be no element for this index;
        // LastUpgrate stores the sizes after that pass.
        if (enemyCounts().size() == enemies.size()) {
            enemyCounts()[index] = enemyData.countNow;
            if (countIsRecord_) this->count[index] = enemyData.countNow;
        }
    }

    DowerChest* chest = enemyData.chest.Get();
    if (chest) {
        // A wave of 3 at level 2 pays 2 * 3 * 15 = 90. The bonus, 30 at that level, goes by the
        // flag as it stood before this wave, since it is set only further down.
        chest->coins = 2 * enemyData.countNow * (5 * enemyData.level + 5);
        if (spawnBigEnemy() && enemyData.BigEnemy) chest->coins += 10 * enemyData.level + 10;
    }

    const auto points = static_cast<std::int32_t>(enemyData.spawnPoins.size());
    if (enemyData.countNow > points)
        Engine::Log::Error(GroupName(count) + " has a wave of " + std::to_string(enemyData.countNow) + " but only " +
                           std::to_string(points) + " spawn points; the wave stops there");
    const std::int32_t places = std::min(enemyData.countNow, points);
    for (std::int32_t i = 0; i < places; ++i) {
        Engine::Ref<Engine::GameObject> enemy = RandomEnemyChange();
        if (!enemy) {
            Engine::Log::Error(GroupName(count) + " has no candidate left for enemy " + std::to_string(i + 1) +
                               " of its wave of " + std::to_string(enemyData.countNow) +
                               " (too few templates or instances); the wave stops there");
            break;
        }
        Engine::GameObject* point = enemyData.spawnPoins[static_cast<std::size_t>(i)].Get();
        if (point) {
            Engine::Transform& at = point->GetTransform();
            enemy->GetTransform().SetParent(&at);
            enemy->GetTransform().SetPositionAndRotation(at.Position(), at.Rotation());
        }
        if (EnemyHealth* health = HealthOf(enemy)) health->NotAvailable = false;
        // Comes after the move, because this enabling is the respawn and its cloud belongs at the
        // spawn point.
        enemy->SetActive(true);
    }

    if (enemyData.countNow == enemyData.amount) {
        // The flag is read before it is set: a wave of this size that finds it off only arms it,
        // and a later one of this size brings the big enemy. One flag serves all groups of the
        // manager.
        if (enemyData.BigEnemy && spawnBigEnemy()) enemyData.BigEnemy->SetActive(true);
        spawnBigEnemy(true);
    }
    enemyChangeNow.clear(); // kept, so that waves do not allocate
}

std::string EnemyManager::GroupName(int group) const {
    return "EnemyManager \"" + GetGameObject().Path() + "\": group " + std::to_string(group);
}

// Each draw is taken off the list, so one wave cannot pick the same entry twice.
Engine::Ref<Engine::GameObject> EnemyManager::RandomEnemyChange() {
    Engine::Random& random = GetWorld().GetRandom();
    while (!enemyChangeNow.empty()) {
        auto drawn = enemyChangeNow.begin() + random.Range(0, static_cast<int>(enemyChangeNow.size()));
        Engine::Ref<Engine::GameObject> enemy = *drawn;
        enemyChangeNow.erase(drawn);
        if (enemy) return enemy; // a destroyed candidate is dropped and the draw repeats
    }
    return nullptr;
}

Engine::Routine EnemyManager::CheckEnemy() {
    for (;;) {
        for (EnemyData& group : enemies) {
            bool anyAlive = std::any_of(group.pool.begin(), group.pool.end(), [](const auto& member) {
                const EnemyHealth* health = HealthOf(member);
                return health && health->alive;
            });
            if (!anyAlive && group.chest && !group.chest->open) group.chest->OpenChestInvoke();
        }
        co_await Engine::Seconds{0.3f};
    }
}

Engine::Routine EnemyManager::CheckChest() {
    for (;;) {
        for (std::size_t i = 0; i < enemies.size(); ++i) {
            if (!enemies[i].chest || enemies[i].chest->GetGameObject().ActiveSelf()) continue;
            // The wait holds up the whole pass: with two chests gone, the second group's wave
            // comes about 10 s after the pass reached the first.
            co_await Engine::Seconds{5};
            AllSpawn(enemies[i], static_cast<int>(i));
            // Tested again, as the chest may have been destroyed during the wait.
            if (enemies[i].chest) enemies[i].chest->Respawn();
        }
        co_await Engine::Seconds{1};
    }
}

void EnemyManager::OnDisable() {
    // The record may hold fewer sizes than there are groups, for one when the disabling comes
    // before LastUpgrate has stored the first ones.
    for (std::size_t i = 0; i < enemies.size(); ++i)
        if (i < enemyCounts().size()) enemyCounts()[i] = enemies[i].countNow;
}

void EnemyData::Describe(Engine::TypeBuilder<EnemyData>& type) {
    type.Field("prefabs", &EnemyData::prefabs)
        .Field("BigEnemy", &EnemyData::BigEnemy)
        .Field("pool", &EnemyData::pool)
        .Field("spawnPoins", &EnemyData::spawnPoins)
        .Field("amount", &EnemyData::amount)
        .Field("countNow", &EnemyData::countNow)
        .Field("level", &EnemyData::level)
        .Field("chest", &EnemyData::chest);
}

void EnemyManagerData::Describe(Engine::TypeBuilder<EnemyManagerData>& type) {
    type.Field("enemyCounts", &EnemyManagerData::enemyCounts)
        .Field("activeBigEnemy", &EnemyManagerData::activeBigEnemy);
}

void EnemyManager::Describe(Engine::TypeBuilder<EnemyManager>& type) {
    type.Field("enemies", &EnemyManager::enemies)
        .Field("yPositionSpawn", &EnemyManager::yPositionSpawn)
        .Field("timerSpawn", &EnemyManager::timerSpawn)
        .Field("count", &EnemyManager::count)
        .Field("enemyChangeNow", &EnemyManager::enemyChangeNow);
    DescribeSaveable(type);
}

} // namespace Enemy
