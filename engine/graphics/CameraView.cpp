#include "engine/graphics/CameraView.hpp"

#include "engine/core/Transform.hpp"

#include <glm/gtc/matrix_transform.hpp>

namespace Engine {

CameraView CameraView::FromTransform(const Transform& transform, const CameraLens& lens, float aspect) {
    return FromPlacement(transform.Position(), transform.Rotation(), lens, aspect);
}

CameraView CameraView::FromPlacement(const Vec3& position, const Quat& rotation, const CameraLens& lens,
                                     float aspect) {
    CameraView camera;
    camera.position = position;
    camera.rotation = glm::normalize(rotation);
    Mat4 cameraToWorld = glm::translate(Mat4(1), position) * glm::mat4_cast(camera.rotation);
    camera.view = glm::inverse(cameraToWorld);
    camera.projection = glm::perspectiveLH_NO(glm::radians(lens.fieldOfView), aspect > 0 ? aspect : 1.0f,
                                              lens.nearClip, lens.farClip);
    return camera;
}

} // namespace Engine
