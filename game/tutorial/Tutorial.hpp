#pragma once
// The tutorial guide on the hero. A pointer at the hero's feet turns towards
// the current goal and a marker bobs above it; coming within the goal's radius
// moves the saved cursor to the next goal. The first pass: the generator that
// suits an enemy of the forest's first group, that enemy, the group's chest,
// the smith. Once the group's chest is back in the world, a second pass: two
// fights, then the chest and the smith. A finished tutorial (cursor 10 or
// more) hides both objects and does nothing more.
//
// Goals that need the picked enemy do nothing, with both objects hidden,
// until a live enemy of the first group has been picked (before its first
// wave, in the middle of a respawn, or after a restart past goal 0).
#include "game/persistence/Saveable.hpp"
#include "game/tutorial/GeneratorAndPoint.hpp"

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/math/MathUtil.hpp"
#include "engine/scene/Event.hpp"

#include <cstdint>
#include <vector>

namespace Engine {
template <class T> class TypeBuilder;
}

namespace Enemy {
class EnemyManager;
class EnemyHealth;
} // namespace Enemy

class DowerChest;

// The saved record (Tutorial.Data).
struct TutorialData {
    std::int32_t cursor = 0; // the current goal; 10 or more: finished
    static void Describe(Engine::TypeBuilder<TutorialData>& type);
};

class Tutorial : public Engine::Behaviour, public Game::SaveLoadSystem::Saveable<Tutorial, TutorialData> {
public:
    // Starts the marker's bobbing and the sequence of goals.
    void Start() override;

    // Picks the first live, enabled enemy of the first group and the point of
    // the generator of its kind; keeps the previous ones when there is none.
    void CheckEnemy();
    // Points at `point` (the marker over it, the pointer towards it) and
    // moves to the next goal once the tutorial is within its radius.
    void OnPoint(Engine::GameObject* point);
    // Shows or hides both the marker and the pointer.
    void EnableArrow(bool view);
    // The marker over `position`, at its own height.
    void ChekTargetArrow(const Engine::Vec3& position);

    Engine::Event<> GoalReachedEvent; // the tutorial came close enough to its goal and moves on

    static void Describe(Engine::TypeBuilder<Tutorial>& type);

private:
    std::int32_t numberPoint() {
        Registrate();
        return _Data.cursor;
    }
    void numberPoint(std::int32_t value) {
        _Data.cursor = value;
        Registrate();
    }

    Engine::Routine MoveArrowOnTarget();
    Engine::Routine TutorCheck();
    // The picked enemy; when none has been picked yet, one is picked now, and
    // without a live one both objects are hidden and nullptr is returned.
    Enemy::EnemyHealth* PickedEnemy();
    // The picked enemy, or nullptr with both objects hidden; picks nothing.
    Enemy::EnemyHealth* EnemyOrHide();
    // The passes of the goals that come twice: the picked enemy, the open chest.
    void EnemyPass();
    void ChestPass();
    bool HeroCarriesItems() const;
    // The first group's chest object is in the world (not carried home and hidden).
    bool FirstGroupChestEnabled() const;
    bool MarkerBelow(float height) const;
    bool MarkerAbove(float height) const;
    void RaiseMarker(float by);

    Engine::Ref<Engine::GameObject> arrow;         // the pointer
    Engine::Ref<Engine::GameObject> arrowOnTarget; // the marker over the goal
    float distance = 3;                            // arrival radius of goals that are not enemies
    float distanceToEnemy = 3;                     // arrival radius of goals that carry an EnemyHealth
    float speedArrowOnTarget = 0;                  // the marker's rise or fall per physics step
    std::vector<GeneratorAndPoint> generators;
    Engine::Ref<Enemy::EnemyManager> enemyManager; // only its first group is used
    Engine::Ref<DowerChest> chest;
    Engine::Ref<Engine::GameObject> smith;
    Engine::Ref<Engine::GameObject> targetNow; // the generator point of the picked enemy's kind
    Engine::Ref<Enemy::EnemyHealth> nowEnemy;  // the picked enemy
};
