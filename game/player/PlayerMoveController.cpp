/*
 * Pointer events feed one shared direction: a press stores the starting point, each drag event
 * recomputes the unit direction from it, and a release zeroes it. Horizontal and Vertical read
 * that direction as it is, while GetDirection eases a separate smoothed copy that takes nothing
 * from the input axes.
 */
#include "game/player/PlayerMoveController.hpp"

#include "engine/core/World.hpp"
#include "engine/platform/Input.hpp"
#include "engine/scene/TypeBuilder.hpp"

namespace Player {

void PlayerMoveController::Describe(Engine::TypeBuilder<PlayerMoveController>& type) {
    type.Field("origin", &PlayerMoveController::origin)
        .Field("direction", &PlayerMoveController::direction)
        .Field("smoothDirection", &PlayerMoveController::smoothDirection)
        .Field("smoothing", &PlayerMoveController::smoothing);
}

void PlayerMoveController::OnPointerDown(const Engine::PointerEventData& data) { origin = data.position; }

// The drag's length does not matter: a few pixels walk as fast as a long drag.
void PlayerMoveController::OnDrag(const Engine::PointerEventData& data) {
    // A drag from (100, 100) to (103, 104) gives (0.6, 0.8).
    direction = Engine::Normalized(data.position - origin);
}

void PlayerMoveController::OnPointerUp(const Engine::PointerEventData& /*data*/) { direction = Engine::Vec2(0); }

float PlayerMoveController::Horizontal() const {
    return direction.x != 0 ? direction.x : GetWorld().System<Engine::Input>().GetAxis("Horizontal");
}

float PlayerMoveController::Vertical() const {
    return direction.y != 0 ? direction.y : GetWorld().System<Engine::Input>().GetAxis("Vertical");
}

Engine::Vec2 PlayerMoveController::GetDirection() {
    // The step is per call: with smoothing 0.25, going from rest to (1, 0) takes four calls.
    smoothDirection = Engine::MoveTowards(smoothDirection, direction, smoothing);
    return smoothDirection;
}

} // namespace Player
