/*
 * Takes a snapshot of a camera, with its rotation brought to unit length.
 */
#include "engine/graphics/CameraView.hpp"

#include "engine/camera/Camera.hpp"

namespace Engine {

CameraView CameraView::Of(const Camera& camera) {
    // The view's direction vectors keep length one only under a unit quaternion.
    return {camera.ViewMatrix(), camera.ProjectionMatrix(), camera.Position(), glm::normalize(camera.Rotation())};
}

} // namespace Engine
