/*
 * Leads the hero through numbered goals with two routines that run side by side: one bobs the
 * marker, the other walks the goals. Each goal is a loop that lasts while the saved cursor equals
 * its number, and OnPoint is the one place that moves the cursor on. CheckEnemy fills `nowEnemy`
 * and `targetNow`, which the fighting and fetching goals read. As the loops stand in cursor order,
 * a restart with cursor 5 falls through goals 0 to 3, waits for the chest, skips goal 4 and
 * resumes at 5.
 */
#include "game/tutorial/Tutorial.hpp"

#include "game/combat/EnemyHealth.hpp"
#include "game/enemies/EnemyManager.hpp"
#include "game/items/Generator.hpp"
#include "game/items/Inventory.hpp"
#include "game/treasure/DowerChest.hpp"

#include "engine/core/Transform.hpp"
#include "engine/scene/TypeBuilder.hpp"

namespace {
constexpr float kStartDelay = 0.2f;      // before the first goal
constexpr float kChestPollPeriod = 0.2f; // while waiting for the first group's chest
constexpr float kRepickPeriod = 0.3f;    // while the enemy of goal 6 is dead
// The marker's turning points are absolute heights, not distances above the goal.
constexpr float kMarkerTop = 5.0f;
constexpr float kMarkerBottom = 4.0f;
} // namespace

void TutorialData::Describe(Engine::TypeBuilder<TutorialData>& type) { type.Field("cursor", &TutorialData::cursor); }

void Tutorial::Start() {
    StartRoutine(MoveArrowOnTarget());
    StartRoutine(TutorCheck());
}

void Tutorial::CheckEnemy() {
    Enemy::EnemyManager* manager = enemyManager.Get();
    if (!manager || manager->enemies.empty()) return;
    for (const auto& member : manager->enemies.front().pool) {
        if (!member || !member->ActiveSelf()) continue;
        Enemy::EnemyHealth* health = member->GetComponent<Enemy::EnemyHealth>();
        if (health && health->alive) {
            nowEnemy = health;
            break;
        }
    }
    // This may be an earlier pick, since a search that finds nobody alive does not clear it. The
    // lookup below then runs for that enemy again.
    if (!nowEnemy) return;
    // The first generator of the matching kind wins; without a match targetNow keeps its old
    // value.
    for (const GeneratorAndPoint& entry : generators) {
        if (entry.generator && entry.generator->typeItems == nowEnemy->typeItems) {
            targetNow = entry.point;
            break;
        }
    }
}

void Tutorial::OnPoint(Engine::GameObject* point) {
    if (!point) return; // a goal that is gone has nothing to point at
    const Engine::Vec3 goal = point->GetTransform().Position();
    // Also brings the marker back after EnableArrow(false), so the goals need not show it
    // themselves.
    if (arrowOnTarget) arrowOnTarget->SetActive(true);
    ChekTargetArrow(goal);
    // The radius depends on the target itself: an object with an EnemyHealth uses distanceToEnemy,
    // and other goals use `distance`.
    const float radius = point->GetComponent<Enemy::EnemyHealth>() ? distanceToEnemy : distance;
    // With a radius of 3, a goal 4 away gets the pointer and the cursor stays; at exactly 3 the
    // goal counts as reached.
    if (glm::distance(GetTransform().Position(), goal) > radius) {
        if (arrow) {
            arrow->SetActive(true);
            arrow->GetTransform().LookAt(goal);
        }
        return;
    }
    if (arrow) arrow->SetActive(false);
    // Raised while the cursor still stands at the goal just reached.
    GoalReachedEvent.Invoke();
    numberPoint(numberPoint() + 1);
}

void Tutorial::EnableArrow(bool view) {
    if (arrowOnTarget) arrowOnTarget->SetActive(view);
    if (arrow) arrow->SetActive(view);
}

void Tutorial::ChekTargetArrow(const Engine::Vec3& position) {
    if (!arrowOnTarget) return;
    Engine::Transform& marker = arrowOnTarget->GetTransform();
    // The height is left alone because MoveArrowOnTarget controls it; writing the goal's y here
    // would break the bobbing.
    marker.SetPosition({position.x, marker.Position().y, position.z});
}

Enemy::EnemyHealth* Tutorial::PickedEnemy() {
    if (!nowEnemy) CheckEnemy();
    return EnemyOrHide();
}

Enemy::EnemyHealth* Tutorial::EnemyOrHide() {
    if (!nowEnemy) EnableArrow(false);
    return nowEnemy.Get();
}

void Tutorial::EnemyPass() {
    if (Enemy::EnemyHealth* enemy = PickedEnemy()) OnPoint(&enemy->GetGameObject());
}

void Tutorial::ChestPass() {
    // While the chest is closed or has just been taken, neither object is touched and the cursor
    // waits.
    if (chest && chest->open) OnPoint(&chest->GetGameObject());
}

bool Tutorial::HeroCarriesItems() const {
    const Items::Inventory* inventory = Items::Inventory::instance.Get();
    return inventory && !inventory->Items.empty();
}

bool Tutorial::FirstGroupChestEnabled() const {
    const Enemy::EnemyManager* manager = enemyManager.Get();
    // A missing manager or an empty list counts as not yet, which keeps the second pass waiting.
    if (!manager || manager->enemies.empty()) return false;
    const DowerChest* groupChest = manager->enemies.front().chest.Get();
    return groupChest && groupChest->GetGameObject().ActiveSelf();
}

Engine::Routine Tutorial::TutorCheck() {
    co_await Engine::Seconds{kStartDelay};

    // The first pass: weapons, the enemy, its group's chest, the smith.
    while (numberPoint() == 0) {
        // Picks again each frame, so if the chosen enemy dies on the way the goal changes to the
        // generator for the next live one.
        CheckEnemy();
        if (EnemyOrHide()) OnPoint(targetNow.Get());
        co_await Engine::EndOfFrame{};
    }
    while (numberPoint() == 1) {
        // Unlike goal 0, this keeps the enemy already picked, and it points there once the hero
        // has something in the inventory.
        if (Enemy::EnemyHealth* enemy = PickedEnemy(); enemy && HeroCarriesItems()) OnPoint(&enemy->GetGameObject());
        co_await Engine::EndOfFrame{};
    }
    while (numberPoint() == 2) {
        ChestPass();
        co_await Engine::EndOfFrame{};
    }
    while (numberPoint() == 3) {
        OnPoint(smith.Get());
        co_await Engine::EndOfFrame{};
    }

    // The second pass begins once the first group's chest is back in the world.
    while (!FirstGroupChestEnabled()) {
        EnableArrow(false);
        co_await Engine::Seconds{kChestPollPeriod};
    }
    // A finished tutorial comes through here too; no wait lies between this and the final
    // EnableArrow(false), which undoes it.
    EnableArrow(true);

    while (numberPoint() == 4) {
        CheckEnemy();
        // CheckEnemy keeps a dead pick when the whole group is down, hence the separate test for
        // `alive`.
        if (Enemy::EnemyHealth* enemy = EnemyOrHide(); enemy && enemy->alive) OnPoint(targetNow.Get());
        co_await Engine::EndOfFrame{};
    }
    while (numberPoint() == 5) {
        EnemyPass();
        co_await Engine::EndOfFrame{};
    }
    while (numberPoint() == 6) {
        // The enemy of goal 5 may be dead by now, so this waits for a live one. With no pick both
        // objects are hidden; with a dead pick they stay as they were.
        while (!nowEnemy || !nowEnemy->alive) {
            CheckEnemy();
            EnemyOrHide();
            co_await Engine::Seconds{kRepickPeriod};
        }
        CheckEnemy();
        OnPoint(targetNow.Get());
        co_await Engine::EndOfFrame{};
    }
    while (numberPoint() == 7) {
        EnemyPass();
        co_await Engine::EndOfFrame{};
    }
    while (numberPoint() == 8) {
        ChestPass();
        co_await Engine::EndOfFrame{};
    }
    while (numberPoint() == 9) {
        OnPoint(smith.Get());
        co_await Engine::EndOfFrame{};
    }

    // Finished (the cursor is 10 or more; a save holding less than 0 has no goal either).
    EnableArrow(false);
}

bool Tutorial::MarkerBelow(float height) const {
    // A missing marker makes both height tests false, which ends the bobbing loops and keeps
    // RaiseMarker from being called without one.
    return arrowOnTarget && arrowOnTarget->GetTransform().Position().y < height;
}

bool Tutorial::MarkerAbove(float height) const {
    return arrowOnTarget && arrowOnTarget->GetTransform().Position().y > height;
}

void Tutorial::RaiseMarker(float by) {
    // Uses the marker unchecked, so it has to follow directly on MarkerBelow or MarkerAbove, as in
    // the loops below.
    Engine::Transform& marker = arrowOnTarget->GetTransform();
    marker.SetPosition(marker.Position() + Engine::Vec3(0, by, 0));
}

// A fixed step per physics step, not scaled by time, so the bob keeps its
// shape at any frame rate.
Engine::Routine Tutorial::MoveArrowOnTarget() {
    // With a step of 0.25 the marker climbs from 4 through 4.25, 4.5 and 4.75 to 5, then comes
    // down the same way. A start outside the range is first brought back into it.
    for (;;) {
        while (MarkerBelow(kMarkerTop)) {
            RaiseMarker(speedArrowOnTarget);
            co_await Engine::NextPhysicsStep{};
        }
        while (MarkerAbove(kMarkerBottom)) {
            RaiseMarker(-speedArrowOnTarget);
            co_await Engine::NextPhysicsStep{};
        }
        // Without a marker neither inner loop waits, and this line keeps the endless loop from
        // holding up the frame.
        co_await Engine::NextFrame{};
    }
}

void Tutorial::Describe(Engine::TypeBuilder<Tutorial>& type) {
    type.Field("arrow", &Tutorial::arrow)
        .Field("arrowOnTarget", &Tutorial::arrowOnTarget)
        .Field("distance", &Tutorial::distance)
        .Field("distanceToEnemy", &Tutorial::distanceToEnemy)
        .Field("speedArrowOnTarget", &Tutorial::speedArrowOnTarget)
        .Field("generators", &Tutorial::generators)
        .Field("enemyManager", &Tutorial::enemyManager)
        .Field("chest", &Tutorial::chest)
        .Field("smith", &Tutorial::smith)
        .Field("targetNow", &Tutorial::targetNow)
        .Field("nowEnemy", &Tutorial::nowEnemy)
        .Field("GoalReachedEvent", &Tutorial::GoalReachedEvent);
    DescribeSaveable(type);
    // These two can be called by name from scene data, so CheckEnemy may also run outside the goal
    // sequence.
    type.Operation("CheckEnemy", &Tutorial::CheckEnemy).Operation("EnableArrow", &Tutorial::EnableArrow);
}
