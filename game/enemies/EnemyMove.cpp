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

// A hero out of its reach: it waits near the closest place it can reach
// rather than pressing on with the rest of its group into that one spot.
bool EnemyMove::Waiting() const {
    return agent->PathStatus() == Engine::NavMeshPathStatus::PathPartial && agent->RemainingDistance() < kWaitNear;
}

Engine::Routine EnemyMove::Path() {
    co_await Engine::NextPhysicsStep{};
    for (;;) {
        if (player && agent) {
            Engine::Vec3 hero = player->GetTransform().Position();
            const float distance = glm::distance(hero, GetTransform().Position());
            if (distance >= maxDistance) {
                // A waiting group looks again less often while the hero stays out of its reach,
                // and at once when the hero comes within it.
                const bool waited = Waiting();
                const float renewAfter =
                    std::max(kRenewDistance, (waited ? kWaitingRenewShare : kRenewShare) * distance);
                if (!agent->HasPath() || glm::distance(hero, startPositionTarget) > renewAfter ||
                    (waited && agent->PathStatusTo(hero) == Engine::NavMeshPathStatus::PathComplete)) {
                    agent->SetDestination(hero);
                    startPositionTarget = hero;
                }
                agent->speed = Waiting() ? 0 : kWalkSpeed;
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
