#pragma once
// Walks an enemy with a navigation agent towards the hero while the hero is
// at least `maxDistance` away, and stands it (speed 0, keeping its last
// destination) while the hero is nearer; decided at every physics step. The
// destination is renewed only once the hero has gone from the last one by
// kRenewDistance, or by kRenewShare of the way between them when that is more
// (and whenever the agent has no path): a crowd following a hero, or waiting
// at the edge of its area for a hero out of its reach, does not search the
// grid at every step, and far off a small step of the hero hardly changes
// the way.
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/navigation/NavMeshAgent.hpp"

namespace Engine {
template <class T> class TypeBuilder;
}

namespace Enemy {

class EnemyMove : public Engine::Behaviour {
public:
    static constexpr float kWalkSpeed = 3.5f;
    static constexpr float kRenewDistance = 1.0f; // metres
    static constexpr float kRenewShare = 0.1f;

    void Awake() override;
    void OnEnable() override;
    // Room in the routine pool for this enemy's walk (see Engine::AddRoutineRoom).
    void AddRoutineRoom();

    static void Describe(Engine::TypeBuilder<EnemyMove>& type);

private:
    Engine::Routine Path();

    Engine::Ref<Engine::GameObject> player; // the hero; found at enabling when empty
    float maxDistance = 0;                  // nearer than this the enemy stands
    Engine::Ref<Engine::NavMeshAgent> agent;
    Engine::Vec3 startPositionTarget{0}; // the last destination given to the agent
};

} // namespace Enemy
