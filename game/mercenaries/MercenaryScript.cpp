/*
 * Drives one mercenary through routines that meet in a single decision, ChooseTarget. It claims an
 * enemy or a chest and hands Path the place to walk to. At a generator, AddWeapon starts the walk
 * to the enemy, which ends in Attack, and Attack decides again. On arrival with nothing to do,
 * Path starts WaitingTarget, which repeats the decision every second. ChooseActiveTarget and
 * CheckMove run beside this from OnEnable on and force a new decision when the enemy is dead or
 * the agent stands still.
 */
#include "game/mercenaries/MercenaryScript.hpp"

#include "game/combat/ArrowScript.hpp"
#include "game/combat/EnemyHealth.hpp"
#include "game/enemies/EnemyManager.hpp"
#include "game/items/Generator.hpp"
#include "game/items/PoolItems.hpp"
#include "game/mercenaries/MercenaryStatsTable.hpp"
#include "game/treasure/DowerChest.hpp"

#include "engine/animation/Animator.hpp"
#include "engine/base/Log.hpp"
#include "engine/core/Transform.hpp"
#include "engine/navigation/NavMeshAgent.hpp"
#include "engine/scene/TypeBuilder.hpp"

namespace Mercenary {

namespace {
// Straight-line distance with height included, not the length of the walk.
float Distance(const Engine::GameObject& a, const Engine::Component& b) {
    return glm::distance(a.GetTransform().Position(), b.GetTransform().Position());
}
} // namespace

void MercenaryScript::Awake() {
    agent = GetGameObject().GetComponent<Engine::NavMeshAgent>();
    if (pointThrow) pointThrow->ReserveChildren(1); // the chest it may carry
    throws_.reserve(kThrowRoom);
}

// The order matters: ChooseTarget searches the lists that CollectTargets fills, and its walk uses
// the speed that the stats set.
void MercenaryScript::OnEnable() {
    CollectTargets();
    ActivateStatListener();
    ChooseTarget();
    StartRoutine(ChooseActiveTarget());
    StartRoutine(CheckMove());
}

void MercenaryScript::OnDisable() { DeactivateStatListening(); }

void MercenaryScript::OnDestroy() {
    // The hit callbacks of items still in flight point back here.
    for (Throw& thrown : throws_)
        if (thrown.flying && thrown.item) thrown.item->StopAllRoutines();
}

void MercenaryScript::CollectTargets() {
    // Appended to, never cleared: every enabling adds what it sees, in order.
    for (const Engine::Ref<Engine::GameObject>& point : generators) {
        // The point is where the mercenary walks to; the kind of item comes from the Generator on
        // the point's parent.
        Engine::GameObject* station = point ? point->Parent() : nullptr;
        auto* generator = station ? station->GetComponent<Items::Generator>() : nullptr;
        if (!generator) {
            // Keeps the kinds index for index with the points; no enemy needs a chest.
            Engine::Log::Error("MercenaryScript at " + GetGameObject().Path() + ": generator point " +
                               (point ? point->Path() : std::string("(none)")) + " has no Generator on its parent");
            GeneratorsType.push_back(Items::TypeItems::Chest);
            continue;
        }
        GeneratorsType.push_back(generator->typeItems);
    }
    auto collect = [this](Enemy::EnemyManager* manager) {
        if (!manager) return;
        for (Enemy::EnemyData& group : manager->enemies) {
            for (const Engine::Ref<Engine::GameObject>& enemy : group.pool) {
                targets.push_back(enemy);
                // A missing enemy or health is stored as null rather than left out, because
                // SelectTarget reads both lists with one index.
                enemyHealths.emplace_back(enemy ? enemy->GetComponent<Enemy::EnemyHealth>() : nullptr);
            }
            chests.push_back(group.chest);
        }
    };
    // The main manager goes first, and SelectTarget takes the first match, so its enemies come
    // before those of the other managers.
    collect(enemyManager.Get());
    for (const Engine::Ref<Enemy::EnemyManager>& manager : otherEnemyManagers) collect(manager.Get());
}

void MercenaryScript::ActivateStatListener() {
    // The id guards against a second subscription when this is called again while listening. The
    // stats are then applied directly, as the event reports later changes but not the values
    // already in force.
    if (Config && !statListener_) statListener_ = Config->StatChangedEvent.AddListener([this] { OnStatChange(); });
    ApplyStats();
}

void MercenaryScript::DeactivateStatListening() {
    if (Config && statListener_) Config->StatChangedEvent.RemoveListener(statListener_);
    // Cleared in any case, so that the next enabling subscribes again.
    statListener_ = {};
}

void MercenaryScript::ApplyStats() {
    if (!Config) return;
    // The table's maxDistance is not taken: the mercenary keeps its own.
    speed = Config->CurrentStat().speed;
    if (animator) animator->SetFloat("runMultiplier", Config->CurrentStat().animationSpeed);
}

Enemy::EnemyHealth* MercenaryScript::CurrentTarget() const { return targetNow.Get(); }

// Picks and claims in one step: an enemy first, then a chest, then the waiting point. A call that
// returns an enemy has already set its chooseTarget, so calling this just to look would block that
// enemy for the others. The first match in list order wins, not the nearest.
Engine::GameObject* MercenaryScript::SelectTarget() {
    for (std::size_t i = 0; i < targets.size(); ++i) {
        Engine::GameObject* enemy = targets[i].Get();
        Enemy::EnemyHealth* health = enemyHealths[i].Get();
        if (!enemy || !health) continue;
        // The status comes first, whatever the flags say, so that an enemy
        // nobody can reach is marked for every mercenary.
        Engine::NavMeshPathStatus status =
            agent ? agent->PathStatusTo(enemy->GetTransform().Position()) : Engine::NavMeshPathStatus::PathInvalid;
        if (status == Engine::NavMeshPathStatus::PathPartial) {
            health->chooseTarget = false;
            health->NotAvailable = true;
            haveWeapon = false;
        }
        // An invalid path passes over the enemy for this search alone; a partial one has also
        // marked it above.
        if (status != Engine::NavMeshPathStatus::PathComplete) continue;
        if (!enemy->ActiveInHierarchy() || health->chooseTarget || !health->alive || health->NotAvailable) continue;
        health->chooseTarget = true;
        typeItems = health->typeItems;
        return enemy;
    }
    haveWeapon = false;
    if (Config && Config->CanPickChest() && !haveChest && !targetNow)
        if (Engine::GameObject* reserved = ReserveChest()) return reserved;
    openChest = false;
    return waitingPoint.Get();
}

// Takes the first chest that is open, not picked up and not reserved. The reservation is kept on
// both sides: selected keeps other mercenaries away, while chestSelected and chest let later
// ChooseTarget calls continue the same fetch. Returns nullptr when no chest is free.
Engine::GameObject* MercenaryScript::ReserveChest() {
    for (const Engine::Ref<DowerChest>& candidate : chests) {
        if (!candidate || !candidate->open || candidate->picked || candidate->selected) continue;
        openChest = true;
        candidate->selected = true;
        chestSelected = true;
        chest = &candidate->GetGameObject();
        candidate->StartRoutine(candidate->TimeDontSelect());
        return &candidate->GetGameObject();
    }
    return nullptr;
}

// Keeps the handle of the walk, so that the next ChooseTarget can stop it. A null target is
// allowed: Path then ends at once.
void MercenaryScript::HoldWalk(Engine::Ref<Engine::GameObject> target) {
    heldWalk_ = StartRoutine(Path(std::move(target)));
}

Engine::Ref<Engine::GameObject> MercenaryScript::GeneratorPointFor(Items::TypeItems kind) const {
    // The last matching point wins. Kinds collected at an earlier enabling
    // repeat the points' order, so only indexes that name a point count.
    std::size_t count = std::min(GeneratorsType.size(), generators.size());
    // With 3 points and 2 enablings there are 6 kinds, count is 3 and the indexes 2, 1 and 0 are
    // tried. The test comes before the decrement, so an empty list ends the loop without reading
    // anything.
    for (std::size_t i = count; i-- > 0;)
        if (GeneratorsType[i] == kind) return generators[i];
    return nullptr;
}

// Decides in a fixed order: a carried chest goes to the waiting point, a reserved chest is
// fetched, and otherwise a new selection is made. The old held walk is stopped first, or two walks
// would steer the same agent.
void MercenaryScript::ChooseTarget() {
    if (heldWalk_.IsValid()) StopRoutine(heldWalk_);
    if (haveChest) {
        HoldWalk(waitingPoint);
        chestSelected = false;
        return;
    }
    if (chestSelected) {
        // Reaching the chest ends the reservation here, but this call still walks on to it. At a
        // distance of 0.8 the flag clears, and the following call makes a new selection unless the
        // chest has been picked up.
        if (chest && Distance(*chest, *this) < kChestReached) chestSelected = false;
        HoldWalk(chest);
        return;
    }
    Engine::GameObject* chosen = SelectTarget();
    // SelectTarget may return an enemy, a chest or the waiting point; an EnemyHealth on the object
    // is what marks it as an enemy.
    targetNow = chosen ? chosen->GetComponent<Enemy::EnemyHealth>() : nullptr;
    if (targetNow) {
        // Without a point of the needed kind no walk starts; the watchdog drops the enemy later.
        if (Engine::Ref<Engine::GameObject> point = GeneratorPointFor(targetNow->typeItems)) HoldWalk(point);
        // Lets a later arrival start the waiting loop again; the present loop ends by itself once
        // targetNow is set.
        move = false;
        return;
    }
    if (openChest && !haveChest && chestSelected) HoldWalk(SelectTarget());
    else HoldWalk(waitingPoint);
}

void MercenaryScript::AddRoutineRoom() {
    // The walk without a target leaves at its first test, so it steers nobody.
    Engine::AddRoutineRoom(1, [this] { return Path(nullptr); });
}

// Walks to the target and acts on arrival, checking every 0.1 s. The reference is held by value,
// so it outlasts the caller and reads as null once the target is destroyed. An enemy can move, so
// its destination is renewed at each step; for other targets the one set here is kept.
Engine::Routine MercenaryScript::Path(Engine::Ref<Engine::GameObject> target) {
    if (!target || !agent) co_return;
    agent->SetDestination(target->GetTransform().Position());
    TargetNow = target;
    co_await Engine::Seconds{kStepInterval};
    for (;;) {
        if (!target) co_return; // destroyed while walking there
        float d = Distance(*target, *this);
        if (target->CompareTag("Enemy")) {
            // With a maxDistance of 1, an enemy at exactly 1.0 is still approached and one at 0.9
            // is attacked.
            if (d >= maxDistance) {
                agent->speed = speed;
                agent->SetDestination(target->GetTransform().Position());
                if (animator) animator->SetBool("run", true);
            } else {
                // Besides halting the agent, a speed of 0 is what CheckMove takes as standing.
                agent->speed = 0;
                // An enemy switched off during the walk is not attacked; the mercenary decides
                // anew.
                if (target->ActiveInHierarchy()) Attack();
                else ChooseTarget();
                if (animator) animator->SetBool("run", false);
                co_return;
            }
        } else {
            float radius = target->CompareTag("Base") ? kBaseRadius : kPointRadius;
            if (d > radius) {
                agent->speed = speed;
                agent->avoidancePriority = kAvoidWalking;
                if (animator) animator->SetBool("run", true);
            } else {
                agent->avoidancePriority = kAvoidStanding;
                agent->speed = 0;
                // A set move means that a waiting loop already runs, so a second one is not
                // started. On arrival at a generator the loop ends at once, because targetNow is
                // set.
                if (!haveChest && !openChest && !move) StartRoutine(WaitingTarget());
                if (animator) animator->SetBool("run", false);
                co_return;
            }
        }
        TargetNow = target;
        co_await Engine::Seconds{kStepInterval};
    }
}

Engine::Routine MercenaryScript::WaitingTarget() {
    while (!targetNow) {
        // Set before ChooseTarget, so that the walk it starts finds the flag on arrival and adds
        // no second loop.
        move = true;
        ChooseTarget();
        co_await Engine::Seconds{1};
    }
}

// Looks once a second for a chosen enemy that has died, whoever killed it. Having no enemy at all
// is left to the waiting loop.
Engine::Routine MercenaryScript::ChooseActiveTarget() {
    for (;;) {
        if (targetNow && !targetNow->alive) ChooseTarget();
        co_await Engine::Seconds{1};
    }
}

Engine::Routine MercenaryScript::CheckMove() {
    for (;;) {
        if (!agent || agent->speed != 0) {
            co_await Engine::Seconds{1};
            continue;
        }
        // Standing for 5 s: drop everything and choose afresh.
        co_await Engine::Seconds{5};
        haveWeapon = false;
        if (targetNow) {
            // The claim is given back before the reference is dropped; otherwise the enemy would
            // stay claimed with nobody fighting it. The ChooseTarget below may pick the same enemy
            // again.
            targetNow->chooseTarget = false;
            targetNow = nullptr;
        }
        TargetNow = nullptr;
        ChooseTarget();
        co_await Engine::Seconds{1};
    }
}

// Overwrites the hand instead of adding to it: 2 items followed by 3 leave an amount of 3. Without
// a chosen enemy the weapon is stored and no walk starts.
void MercenaryScript::AddWeapon(int count, int damage, Items::TypeItems kind) {
    haveWeapon = true;
    arrowData.damage = damage;
    arrowData.amount = count;
    arrowData.typeItems = kind;
    // Not the held walk: the next ChooseTarget does not stop it.
    if (targetNow) StartRoutine(Path(&targetNow->GetGameObject()));
}

// Throws at the chosen enemy if the pool supplies an item of the held kind, then empties the hand
// and decides again. The hand is emptied even when nothing could be thrown.
void MercenaryScript::Attack() {
    if (targetNow) {
        Items::ArrowScript* item = pool ? pool->GetProjectile(arrowData.typeItems) : nullptr;
        if (item) {
            item->GetGameObject().SetActive(true);
            std::uint32_t slot = FreeThrowSlot();
            // The slot remembers this enemy, because ChooseTarget below replaces targetNow while
            // the item is still in flight.
            throws_[slot] = {item, targetNow, true};
            Engine::GameObject* aim = targetNow->AimPoint ? targetNow->AimPoint.Get() : &targetNow->GetGameObject();
            // The callback carries the slot's index, not its address, since throws_ may move its
            // entries when it grows.
            item->StartRoutine(item->MoveToTargetCoroutine(pointThrow, aim, [this, slot] { Hit(slot); }));
        }
    }
    // One throw per hand-over, whatever amount was handed over.
    arrowData = Items::ArrowData(0, 0, Items::TypeItems::Chest);
    ChooseTarget();
    haveWeapon = false;
}

// Reuses the first free slot and otherwise appends one. With slot 0 flying and slot 1 finished it
// returns 1; with slots 0 to 3 all flying it adds a fifth and returns 4.
std::uint32_t MercenaryScript::FreeThrowSlot() {
    for (std::uint32_t i = 0; i < throws_.size(); ++i) {
        Throw& thrown = throws_[i];
        // A flight that ended without a hit (its item was switched off) frees its slot too.
        if (!thrown.flying || !thrown.item || !thrown.item->GetGameObject().ActiveSelf()) return i;
    }
    throws_.emplace_back();
    return static_cast<std::uint32_t>(throws_.size() - 1);
}

void MercenaryScript::Hit(std::uint32_t slot) {
    Throw& thrown = throws_[slot];
    // Freed before the tests below, so a hit whose item or enemy is gone does not keep the slot.
    thrown.flying = false;
    Items::ArrowScript* item = thrown.item.Get();
    Enemy::EnemyHealth* target = thrown.target.Get();
    if (!item || !target || !item->weapon) return;
    // The kind wanted now, not at the throw: Attack has already chosen again.
    if (const Items::Weapon* record = item->weapon->FindWeapon(typeItems)) target->TakeDamage(record->damage);
}

// Entering a volume tagged "Base" ends the carrying; from then on ChooseTarget looks for enemies
// and chests again.
void MercenaryScript::OnTriggerEnter(Engine::GameObject& other) {
    if (other.CompareTag("Base")) haveChest = false;
}

// The walk handle, the listener id and the list of throws are not described: they belong to the
// running instance and are built up anew as it works.
void MercenaryScript::Describe(Engine::TypeBuilder<MercenaryScript>& type) {
    type.Field("Config", &MercenaryScript::Config)
        .Field("enemyManager", &MercenaryScript::enemyManager)
        .Field("otherEnemyManagers", &MercenaryScript::otherEnemyManagers)
        .Field("maxDistance", &MercenaryScript::maxDistance)
        .Field("speed", &MercenaryScript::speed)
        .Field("generators", &MercenaryScript::generators)
        .Field("arrowData", &MercenaryScript::arrowData)
        .Field("pool", &MercenaryScript::pool)
        .Field("waitingPoint", &MercenaryScript::waitingPoint)
        .Field("animator", &MercenaryScript::animator)
        .Field("haveChest", &MercenaryScript::haveChest)
        .Field("haveWeapon", &MercenaryScript::haveWeapon)
        .Field("pointThrow", &MercenaryScript::pointThrow)
        .Field("typeItems", &MercenaryScript::typeItems)
        .Field("targets", &MercenaryScript::targets)
        .Field("chests", &MercenaryScript::chests)
        .Field("agent", &MercenaryScript::agent)
        .Field("targetNow", &MercenaryScript::targetNow)
        .Field("move", &MercenaryScript::move)
        .Field("openChest", &MercenaryScript::openChest)
        .Field("chestSelected", &MercenaryScript::chestSelected)
        .Field("chest", &MercenaryScript::chest)
        .Field("GeneratorsType", &MercenaryScript::GeneratorsType)
        .Field("enemyHealths", &MercenaryScript::enemyHealths)
        .Field("TargetNow", &MercenaryScript::TargetNow)
        .Operation("ChooseTarget", &MercenaryScript::ChooseTarget)
        .Operation("OnStatChange", &MercenaryScript::OnStatChange)
        .Operation("ApplyStats", &MercenaryScript::ApplyStats)
        .Operation("ActivateStatListener", &MercenaryScript::ActivateStatListener)
        .Operation("DeactivateStatListening", &MercenaryScript::DeactivateStatListening);
}

} // namespace Mercenary
