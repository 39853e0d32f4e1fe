/*
 * Covers a share of the remaining distance to the target each frame, so the approach slows as it
 * nears.
 */
#include "game/player/CameraController.hpp"

#include "engine/core/World.hpp"
#include "engine/scene/TypeBuilder.hpp"

namespace Player {

void CameraController::Describe(Engine::TypeBuilder<CameraController>& type) {
    type.Field("Target", &CameraController::Target).Field("InterpolationSpeed", &CameraController::InterpolationSpeed);
}

void CameraController::Update() {
    if (!Target) return;
    Engine::Transform& self = GetTransform();
    // At speed 10 a 0.02 s frame covers 0.2 of the gap; the clamp prevents overshooting on frames
    // above 0.1 s.
    float t = Engine::Clamp01(GetWorld().GetTime().DeltaTime() * InterpolationSpeed);
    self.SetPosition(Engine::Lerp(self.Position(), Target->GetTransform().Position(), t));
}

} // namespace Player
