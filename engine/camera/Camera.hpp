#pragma once
// A perspective camera, placed by its object (position and rotation; it looks
// along the object's forward, +Z). Its picture covers the whole screen, so its
// pixel size is the screen's (Screen). Screen points are in
// pixels with the origin at the bottom left; their z is the distance in front
// of the camera along its forward (negative behind it).
//
// The main camera is the first enabled camera tagged "MainCamera", in the
// order cameras were enabled.
//
// The field of view is vertical. A minimum horizontal field of view (0: none)
// keeps a narrow screen, like a phone held upright, from cutting the sides
// off: where the vertical one would give less across, the vertical one
// widens until the picture is that wide.
#include "engine/core/Component.hpp"
#include "engine/math/MathUtil.hpp"

namespace Engine {

template <class T> class TypeBuilder;

class Camera : public Behaviour {
public:
    static constexpr const char* kMainCameraTag = "MainCamera";

    // Fields: fieldOfView, nearClipPlane, farClipPlane, minimumHorizontalFieldOfView.
    static void Describe(TypeBuilder<Camera>& type);

    static Camera* Main(World& world);

    // Vertical field of view in degrees, kept within 1..179.
    float FieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees);
    // In degrees, kept within 0..179.
    float MinimumHorizontalFieldOfView() const { return minimumHorizontalFieldOfView_; }
    void SetMinimumHorizontalFieldOfView(float degrees);
    // The vertical field of view this screen is drawn with, the minimum across applied.
    float EffectiveFieldOfView() const;
    float NearClipPlane() const { return nearClipPlane_; }
    void SetNearClipPlane(float distance) { nearClipPlane_ = distance; }
    float FarClipPlane() const { return farClipPlane_; }
    void SetFarClipPlane(float distance) { farClipPlane_ = distance; }

    int PixelWidth() const;
    int PixelHeight() const;
    float Aspect() const;
    Vec3 Position() const;
    Quat Rotation() const;

    Vec3 WorldToScreenPoint(const Vec3& world) const;
    // The world point at screen (x, y) and `screen.z` in front of the camera.
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
    // For drawing: world to camera space, and camera space to clip space (depth -1..1).
    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    float TanHalfFieldOfView() const;

    float fieldOfView_ = 60;
    float nearClipPlane_ = 0.3f;
    float farClipPlane_ = 1000;
    float minimumHorizontalFieldOfView_ = 0;
};

} // namespace Engine
