#pragma once
// A hired mercenary. It works on its own: it picks the first reachable,
// unclaimed enemy of the enemy groups, walks to the generator whose items
// hurt that enemy, takes one item there, walks to the enemy and throws it,
// and starts over. With no enemy to fight and chest carrying bought, it
// fetches an open chest and carries it to its waiting point in the camp; with
// nothing at all to do it stands at the waiting point and asks again. Its
// speed and running animation follow the mercenary stats table.
//
// Claims on enemies (`chooseTarget`) and chests (`selected`) are plain flags
// on the shared objects, so that two mercenaries do not pick the same one.
#include "game/items/ArrowData.hpp"
#include "game/items/TypeItems.hpp"

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/scene/EventBase.hpp"

#include <cstdint>
#include <vector>

namespace Engine {
class Animator;
class NavMeshAgent;
template <class T> class TypeBuilder;
} // namespace Engine

namespace Enemy {
class EnemyHealth;
class EnemyManager;
} // namespace Enemy

namespace Items {
class ArrowScript;
class PoolItems;
} // namespace Items

class DowerChest;

namespace Mercenary {

class MercenaryStatsTable;

class MercenaryScript : public Engine::Behaviour {
public:
    Items::ArrowData arrowData;                           // the weapon in hand
    bool haveChest = false;                               // carries a chest (set by the chest that it picks up)
    bool haveWeapon = false;                              // holds one weapon item
    Engine::Ref<Engine::GameObject> pointThrow;           // the hand: throws start here, a chest is held here
    Items::TypeItems typeItems = Items::TypeItems::Arrow; // the kind its chosen enemy needs
    Engine::Ref<Engine::GameObject> TargetNow;            // where the latest walking step led; cleared by the watchdog

    void Awake() override;
    void OnEnable() override;
    // Room in the routine pool for this mercenary's walk (see Engine::AddRoutineRoom).
    void AddRoutineRoom();
    void OnDisable() override;
    void OnDestroy() override;
    void OnTriggerEnter(Engine::GameObject& other) override;

    // Decides what to do next and starts the walk there.
    void ChooseTarget();
    // The hand-over of a weapon item at a generator: it replaces whatever the
    // mercenary held and sends it to its enemy.
    void AddWeapon(int count, int damage, Items::TypeItems typeItems);

    // The stats table's values: speed for the agent, "runMultiplier" for the animator.
    void OnStatChange() { ApplyStats(); }
    void ApplyStats();
    void ActivateStatListener();
    void DeactivateStatListening();

    // The chosen enemy, or nullptr.
    Enemy::EnemyHealth* CurrentTarget() const;

    static void Describe(Engine::TypeBuilder<MercenaryScript>& type);

    static constexpr float kStepInterval = 0.1f; // between two steps of a walk
    static constexpr float kBaseRadius = 2.0f;   // arrival at a waiting point tagged "Base"
    static constexpr float kPointRadius = 0.5f;  // arrival anywhere else
    static constexpr float kChestReached = 1.0f; // a reserved chest this close counts as reached
    static constexpr int kAvoidWalking = 50;     // avoidance priority while walking
    static constexpr int kAvoidStanding = 1;     // and when it has arrived

private:
    // One thrown item on its way, so that the hit callback needs no allocation.
    struct Throw {
        Engine::Ref<Items::ArrowScript> item;
        Engine::Ref<Enemy::EnemyHealth> target;
        bool flying = false;
    };

    void CollectTargets();
    Engine::GameObject* SelectTarget();
    Engine::GameObject* ReserveChest();
    void HoldWalk(Engine::Ref<Engine::GameObject> target);
    Engine::Ref<Engine::GameObject> GeneratorPointFor(Items::TypeItems kind) const;
    void Attack();
    std::uint32_t FreeThrowSlot();
    void Hit(std::uint32_t slot);

    Engine::Routine Path(Engine::Ref<Engine::GameObject> target);
    Engine::Routine WaitingTarget();
    Engine::Routine ChooseActiveTarget();
    Engine::Routine CheckMove();

    Engine::Ref<MercenaryStatsTable> Config;
    Engine::Ref<Enemy::EnemyManager> enemyManager;
    // The level's further managers (the areas behind the gates): their groups
    // come after enemyManager's in `targets` and `chests`.
    std::vector<Engine::Ref<Enemy::EnemyManager>> otherEnemyManagers;
    float maxDistance = 1;                                   // below this distance to its enemy it stops and throws
    float speed = 3.5f;                                      // the agent's speed while walking, from the stats table
    std::vector<Engine::Ref<Engine::GameObject>> generators; // one point in each generator's volume
    Engine::Ref<Items::PoolItems> pool;
    Engine::Ref<Engine::GameObject> waitingPoint; // where it stands idle and carries chests
    Engine::Ref<Engine::Animator> animator;
    std::vector<Engine::Ref<Engine::GameObject>> targets; // every enemy of every group
    std::vector<Engine::Ref<DowerChest>> chests;          // every group's chest
    Engine::Ref<Engine::NavMeshAgent> agent;
    Engine::Ref<Enemy::EnemyHealth> targetNow;
    bool move = false;                                         // the waiting loop runs
    bool openChest = false;                                    // the last selection chose a chest
    bool chestSelected = false;                                // a chest is reserved and being fetched
    Engine::Ref<Engine::GameObject> chest;                     // the reserved chest
    std::vector<Items::TypeItems> GeneratorsType;              // the kind of each generator point
    std::vector<Engine::Ref<Enemy::EnemyHealth>> enemyHealths; // index for index with targets

    Engine::Routine heldWalk_; // the walk the last ChooseTarget started
    Engine::ListenerId statListener_{};
    bool listening_ = false;
    static constexpr std::size_t kThrowRoom = 4; // flights at a time it keeps room for
    std::vector<Throw> throws_;
};

} // namespace Mercenary
