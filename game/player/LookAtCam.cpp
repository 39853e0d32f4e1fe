/*
 * Looks up the main camera anew on each update; while there is none, the rotation stays unchanged.
 */
#include "game/player/LookAtCam.hpp"

#include "engine/core/World.hpp"
#include "engine/camera/Camera.hpp"

namespace Player {

void LookAtCam::Update() {
    Engine::Camera* main = Engine::Camera::Main(GetWorld());
    if (!main) return;
    GetTransform().LookAt(main->GetTransform().Position(), Engine::Vectors::Up);
}

} // namespace Player
