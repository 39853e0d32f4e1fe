/*
 * Fits the camera to the screen's aspect: Start and LateUpdate both call Apply, which blends the
 * two frames and writes the result to the Camera, the transform's pitch and, if there is one, the
 * CameraMove. This happens only when the aspect differs from `appliedAspect_`.
 */
#include "game/player/AspectFraming.hpp"

#include "game/player/CameraMove.hpp"

#include "engine/camera/Camera.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/scene/TypeBuilder.hpp"

#include <cmath>

namespace Player {

namespace {
constexpr float kPitchTolerance = 0.001f; // degrees
} // namespace

void CameraFrame::Describe(Engine::TypeBuilder<CameraFrame>& type) {
    type.Field("aspect", &CameraFrame::aspect)
        .Field("height", &CameraFrame::height)
        .Field("back", &CameraFrame::back)
        .Field("pitch", &CameraFrame::pitch)
        .Field("fieldOfView", &CameraFrame::fieldOfView);
}

void AspectFraming::Describe(Engine::TypeBuilder<AspectFraming>& type) {
    type.Field("wide", &AspectFraming::wide).Field("tall", &AspectFraming::tall);
}

CameraFrame AspectFraming::Blend(const CameraFrame& wide, const CameraFrame& tall, float aspect) {
    float span = wide.aspect - tall.aspect;
    // Without a positive span or a finite aspect the wide frame is used, which also avoids
    // dividing by zero. With the default frames, aspect 1 gives t = 0.4375 / 1.2153 = 0.36 and a
    // height of 14.5 - 4.5 * 0.36 = 12.88.
    float t = span > 0 && std::isfinite(aspect) ? Engine::Clamp01((aspect - tall.aspect) / span) : 1.0f;
    auto mix = [t](float narrow, float broad) { return narrow + (broad - narrow) * t; };
    return {aspect, mix(tall.height, wide.height), mix(tall.back, wide.back), mix(tall.pitch, wide.pitch),
            mix(tall.fieldOfView, wide.fieldOfView)};
}

void AspectFraming::Start() { Apply(); }

void AspectFraming::LateUpdate() { Apply(); }

void AspectFraming::Apply() {
    auto* camera = GetGameObject().GetComponent<Engine::Camera>();
    if (!camera) return;
    float aspect = camera->Aspect();
    // Until the aspect changes, new values in `wide` or `tall` have no effect.
    if (aspect == appliedAspect_) return;
    appliedAspect_ = aspect;
    CameraFrame frame = Blend(wide, tall, aspect);
    camera->SetFieldOfView(frame.fieldOfView);
    Engine::Transform& transform = GetTransform();
    Engine::Vec3 euler = Engine::ToEuler(transform.LocalRotation());
    // A camera already at the pitch keeps its rotation to the bit: the joystick turns input by it.
    if (std::fabs(euler.x - frame.pitch) > kPitchTolerance)
        transform.SetLocalRotation(Engine::FromEuler({frame.pitch, euler.y, euler.z}));
    if (auto* follow = GetGameObject().GetComponent<CameraMove>()) {
        // `back` is a positive distance, while CameraMove's offset is negative behind the hero.
        follow->SetOffset(frame.height, -frame.back);
        follow->Follow();
    }
}

} // namespace Player
