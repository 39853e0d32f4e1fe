/*
 * Turns a camera's placement, lens angles and the screen's pixel size into view and projection
 * matrices and into conversions between world and screen points. The projection and both
 * conversions take their opening angle from TanHalfFieldOfView, so drawn and computed positions
 * agree. Enabling a camera adds it to the world's CameraSystem, which Main asks; disabling removes
 * it.
 */
#include "engine/camera/Camera.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/camera/CameraSystem.hpp"
#include "engine/platform/Screen.hpp"
#include "engine/scene/TypeBuilder.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace Engine {

void Camera::Describe(TypeBuilder<Camera>& type) {
    type.Field("fieldOfView", &Camera::fieldOfView_)
        .Field("nearClipPlane", &Camera::nearClipPlane_)
        .Field("farClipPlane", &Camera::farClipPlane_)
        .Field("minimumHorizontalFieldOfView", &Camera::minimumHorizontalFieldOfView_);
}

Camera* Camera::Main(World& world) {
    CameraSystem* cameras = world.FindSystem<CameraSystem>();
    return cameras ? cameras->Main() : nullptr;
}

void Camera::SetFieldOfView(float degrees) { fieldOfView_ = std::clamp(degrees, 1.0f, 179.0f); }

void Camera::SetMinimumHorizontalFieldOfView(float degrees) {
    minimumHorizontalFieldOfView_ = std::clamp(degrees, 0.0f, 179.0f);
}

// Described fields are bound by member pointer, past the setters' clamps; passing them through the
// setters here brings a stored 200 degrees down to 179.
void Camera::Awake() {
    SetFieldOfView(fieldOfView_);
    SetMinimumHorizontalFieldOfView(minimumHorizontalFieldOfView_);
}

void Camera::OnEnable() { GetWorld().System<CameraSystem>().Add(*this); }

void Camera::OnDisable() {
    if (CameraSystem* cameras = GetWorld().FindSystem<CameraSystem>()) cameras->Remove(*this);
}

int Camera::PixelWidth() const { return GetWorld().System<Screen>().Width(); }

int Camera::PixelHeight() const { return GetWorld().System<Screen>().Height(); }

float Camera::Aspect() const {
    int height = PixelHeight();
    return height > 0 ? static_cast<float>(PixelWidth()) / static_cast<float>(height) : 1.0f;
}

Vec3 Camera::Position() const { return GetTransform().Position(); }

Quat Camera::Rotation() const { return GetTransform().Rotation(); }

// Compares tangents, since dividing by the aspect turns a horizontal one into a vertical one: with
// 90 degrees across and an aspect of 0.5, tan(45) / 0.5 = 2 beats a vertical 60 degrees (0.577),
// giving about 127 degrees.
float Camera::TanHalfFieldOfView() const {
    float vertical = std::tan(glm::radians(fieldOfView_) * 0.5f);
    float acrossAtLeast = std::tan(glm::radians(minimumHorizontalFieldOfView_) * 0.5f) / Aspect();
    // The widest the projection takes is the field of view's own upper bound.
    return std::min(std::max(vertical, acrossAtLeast), std::tan(glm::radians(179.0f) * 0.5f));
}

float Camera::EffectiveFieldOfView() const { return glm::degrees(2 * std::atan(TanHalfFieldOfView())); }

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    Vec3 local = glm::inverse(Rotation()) * (world - Position());
    // A point in the camera's own plane has no projection; nudge it off so the result stays finite.
    float depth = std::fabs(local.z) < 1e-6f ? std::copysign(1e-6f, local.z) : local.z;
    float tanHalf = TanHalfFieldOfView();
    float x = local.x / (depth * tanHalf * Aspect());
    float y = local.y / (depth * tanHalf);
    // Maps -1..1 to pixels, so a point straight ahead lands at the screen's centre; z keeps the
    // depth before the nudge, negative behind the camera.
    return {(x + 1) * 0.5f * static_cast<float>(PixelWidth()), (y + 1) * 0.5f * static_cast<float>(PixelHeight()),
            local.z};
}

// Undoes WorldToScreenPoint: screen.z is depth along the camera's forward axis, not distance to
// the point.
Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
    float width = static_cast<float>(std::max(PixelWidth(), 1));
    float height = static_cast<float>(std::max(PixelHeight(), 1));
    float x = screen.x / width * 2 - 1;
    float y = screen.y / height * 2 - 1;
    float tanHalf = TanHalfFieldOfView();
    Vec3 local{x * tanHalf * Aspect() * screen.z, y * tanHalf * screen.z, screen.z};
    return Position() + Rotation() * local;
}

Mat4 Camera::ViewMatrix() const {
    return glm::mat4_cast(glm::inverse(Rotation())) * glm::translate(Mat4(1), -Position());
}

Mat4 Camera::ProjectionMatrix() const {
    // Left-handed, matching the positive z ahead used above, with clip depth from -1 to 1.
    return glm::perspectiveLH_NO(glm::radians(EffectiveFieldOfView()), Aspect(), nearClipPlane_, farClipPlane_);
}

} // namespace Engine
