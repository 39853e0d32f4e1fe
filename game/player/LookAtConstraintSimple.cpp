/*
 * Takes the main camera once in Awake, replacing any earlier value of `main`, and copies its
 * forward in each LateUpdate; without a camera the rotation stays.
 */
#include "game/player/LookAtConstraintSimple.hpp"

#include "engine/core/World.hpp"
#include "engine/scene/TypeBuilder.hpp"
#include "engine/camera/Camera.hpp"

namespace Player {

void LookAtConstraintSimple::Describe(Engine::TypeBuilder<LookAtConstraintSimple>& type) {
    type.Field("main", &LookAtConstraintSimple::main);
}

void LookAtConstraintSimple::Awake() { main = Engine::Camera::Main(GetWorld()); }

void LookAtConstraintSimple::LateUpdate() {
    if (main) GetTransform().SetForward(main->GetTransform().Forward());
}

} // namespace Player
