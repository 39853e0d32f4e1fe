/*
 * Places its object at the player's position plus a world-space offset. SetOffset only stores the
 * numbers; the object moves at the next Follow, from a physics step or a direct call.
 */
#include "game/player/CameraMove.hpp"

#include "engine/scene/TypeBuilder.hpp"

namespace Player {

void CameraMove::Describe(Engine::TypeBuilder<CameraMove>& type) {
    type.Field("player", &CameraMove::player)
        .Field("yPositions", &CameraMove::yPositions)
        .Field("zPositions", &CameraMove::zPositions)
        .Field("playerVector", &CameraMove::playerVector);
}

void CameraMove::FixedUpdate() { Follow(); }

void CameraMove::SetOffset(float height, float along) {
    yPositions = height;
    zPositions = along;
}

void CameraMove::Follow() {
    if (!player) return;
    // Rebuilt on each call, so setting `playerVector` alone changes nothing.
    playerVector = {0, yPositions, zPositions};
    GetTransform().SetPosition(player->GetTransform().Position() + playerVector);
}

} // namespace Player
