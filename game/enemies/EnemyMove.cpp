/*
 * Runs one endless routine per enabling that reads the hero's distance at each physics step and
 * turns it into the agent's speed and, at times, a new destination. Awake supplies the agent and
 * OnEnable the hero; while either is missing the routine idles instead of ending.
 */
#include "game/enemies/EnemyMove.hpp"

#include "game/player/PlayerMove.hpp"

#include "engine/scene/TypeBuilder.hpp"

#include <algorithm>

namespace Enemy {

void EnemyMove::Awake() { agent = GetGameObject().GetComponent<Engine::NavMeshAgent>(); }

void EnemyMove::OnEnable() {
    if (!player)
        if (Player::PlayerMove* hero = Player::PlayerMove::instance()) player = &hero->GetGameObject();
    StartRoutine(Path());
}

void EnemyMove::AddRoutineRoom() {
    Engine::AddRoutineRoom(1, [this] { return Path(); });
}

Engine::Routine EnemyMove::Path() {
    co_await Engine::NextPhysicsStep{};
    for (;;) {
        if (player && agent) {
            Engine::Vec3 hero = player->GetTransform().Position();
            const float distance = glm::distance(hero, GetTransform().Position());
            if (distance >= maxDistance) {
                agent->speed = kWalkSpeed;
                // The share takes over beyond 10 units: at 30 the hero must have gone 3 from the
                // last destination, at 6 still 1.
                const float renewAfter = std::max(kRenewDistance, kRenewShare * distance);
                // Without the path test, a hero near the origin, where startPositionTarget begins,
                // would not get a first search.
                if (!agent->HasPath() || glm::distance(hero, startPositionTarget) > renewAfter) {
                    agent->SetDestination(hero);
                    startPositionTarget = hero;
                }
            } else {
                agent->speed = 0;
            }
        }
        co_await Engine::NextPhysicsStep{};
    }
}

void EnemyMove::Describe(Engine::TypeBuilder<EnemyMove>& type) {
    type.Field("player", &EnemyMove::player)
        .Field("maxDistance", &EnemyMove::maxDistance)
        .Field("agent", &EnemyMove::agent)
        .Field("startPositionTarget", &EnemyMove::startPositionTarget);
}

} // namespace Enemy
