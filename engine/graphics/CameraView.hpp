#pragma once
// Where a frame is seen from: the view and projection matrices of a camera
// and its placement. The camera looks along its forward (+Z) with +Y up;
// clip space is OpenGL's (depth -1..1).
#include "engine/math/MathUtil.hpp"

namespace Engine {

class Transform;

struct CameraLens {
    float fieldOfView = 60; // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000;
};

struct CameraView {
    Mat4 view{1};
    Mat4 projection{1};
    Vec3 position{0};
    Quat rotation{kIdentityRotation};

    // A camera at the transform's world position and rotation (its scale is ignored).
    static CameraView FromTransform(const Transform& transform, const CameraLens& lens, float aspect);
    static CameraView FromPlacement(const Vec3& position, const Quat& rotation, const CameraLens& lens, float aspect);

    Mat4 ViewProjection() const { return projection * view; }
    Vec3 Right() const { return rotation * Vectors::Right; }
    Vec3 Up() const { return rotation * Vectors::Up; }
    Vec3 Forward() const { return rotation * Vectors::Forward; }
};

} // namespace Engine
