/*
 * Snapshots a camera, normalizing its rotation so that rotating a vector keeps its length.
 */
#include "engine/graphics/CameraView.hpp"

#include "engine/ui/Camera.hpp"

namespace Engine {

CameraView CameraView::Of(const Camera& camera) {
    return {camera.ViewMatrix(), camera.ProjectionMatrix(), camera.Position(),
            glm::normalize(camera.Rotation())};
}

} // namespace Engine
