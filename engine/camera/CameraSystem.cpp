#include "engine/camera/CameraSystem.hpp"

#include "engine/camera/Camera.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"

namespace Engine {

Camera* CameraSystem::Main() {
    const std::uint64_t tagChanges = GetWorld().TagChanges();
    // A camera stays listed for a moment while it is being disabled: the kept
    // one counts only while it is still active.
    if (mainKnown_ && tagChanges == mainTagChanges_ && (!main_ || main_->IsActiveAndEnabled())) return main_;
    main_ = FindMain();
    mainKnown_ = true;
    mainTagChanges_ = tagChanges;
    return main_;
}

Camera* CameraSystem::FindMain() const {
    for (Camera* camera : Cameras())
        if (camera && camera->IsActiveAndEnabled() && camera->GetGameObject().CompareTag(Camera::kMainCameraTag))
            return camera;
    return nullptr;
}

} // namespace Engine
