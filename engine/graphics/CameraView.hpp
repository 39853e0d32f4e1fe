#pragma once
// Where a frame is seen from: a camera's view and projection matrices and its
// placement, copied out so that drawing needs no live component.
#include "engine/math/MathUtil.hpp"

namespace Engine {

class Camera;

struct CameraView {
    Mat4 view{1};
    Mat4 projection{1};
    Vec3 position{0};
    Quat rotation{kIdentityRotation};

    static CameraView Of(const Camera& camera);

    Mat4 ViewProjection() const { return projection * view; }
    Vec3 Right() const { return rotation * Vectors::Right; }
    Vec3 Up() const { return rotation * Vectors::Up; }
    Vec3 Forward() const { return rotation * Vectors::Forward; }
};

} // namespace Engine
