#include "game/player/FloatingJoystick.hpp"

#include "engine/scene/TypeBuilder.hpp"
#include "engine/camera/Camera.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"

namespace Game::ControlSystem {

namespace {
// The deflection along one axis relative to the body's half size there. A body
// without size on that axis gives none there, rather than an endless one.
float Relative(float pixels, float scale, float radius) {
    float span = scale * radius;
    return span > 0 ? pixels / span : 0.0f;
}
} // namespace

void FloatingJoystick::Describe(Engine::TypeBuilder<FloatingJoystick>& type) {
    type.Field("joystickBody", &FloatingJoystick::joystickBody)
        .Field("joystickHandle", &FloatingJoystick::joystickHandle)
        .Field("canvas", &FloatingJoystick::canvas)
        .Field("Cam", &FloatingJoystick::Cam)
        .Field("_bodyRadius", &FloatingJoystick::_bodyRadius)
        .Field("_inputPosition", &FloatingJoystick::_inputPosition)
        .Field("_joystickBodyPosition", &FloatingJoystick::_joystickBodyPosition)
        .Field("InputRotatedByCamera", &FloatingJoystick::InputRotatedByCamera);
}

void FloatingJoystick::Awake() { instanse_ = this; }

void FloatingJoystick::Start() {
    if (!joystickBody) return;
    _bodyRadius = joystickBody->SizeDelta() * 0.5f;
    joystickBody->GetGameObject().SetActive(false);
}

void FloatingJoystick::OnPointerDown(const Engine::PointerEventData& data) {
    if (!joystickBody) return;
    Engine::Transform& body = joystickBody->GetTransform();
    Engine::Vec3 placed{data.position.x, data.position.y, 0};
    // On an overlay canvas world x and y are screen pixels; a canvas seen
    // through a camera takes the point under the finger at the body's depth.
    if (canvas && canvas->UsesCamera())
        placed = canvas->WorldCamera()->ScreenToWorldPoint(
            {data.position.x, data.position.y, canvas->ScreenPointOf(body.Position()).z});
    body.SetPosition(placed);
    joystickBody->GetGameObject().SetActive(true);
}

void FloatingJoystick::OnDrag(const Engine::PointerEventData& data) {
    if (!joystickBody) return;
    Engine::Vec3 bodyWorld = joystickBody->GetTransform().Position();
    _joystickBodyPosition = canvas ? Engine::Vec2(canvas->ScreenPointOf(bodyWorld)) : Engine::Vec2(bodyWorld);

    float scale = canvas ? canvas->ScaleFactor() : 1.0f;
    Engine::Vec2 offset = data.position - _joystickBodyPosition;
    _inputPosition = {Relative(offset.x, scale, _bodyRadius.x), Relative(offset.y, scale, _bodyRadius.y)};
    // No dead zone: the smallest deflection counts. The rim is a circle in units of the half size.
    float length = glm::length(_inputPosition);
    if (length > 1) _inputPosition /= length;
    else if (!(length > 0)) _inputPosition = Engine::Vec2(0);

    if (joystickHandle) joystickHandle->SetAnchoredPosition(_inputPosition * _bodyRadius);

    if (!Cam) Cam = Engine::Camera::Main(GetWorld());
    // The camera's whole rotation, pitch included: under a tilted camera the
    // forward part of the input is shortened on the ground.
    Engine::Quat rotation = Cam ? Cam->Rotation() : Engine::kIdentityRotation;
    InputRotatedByCamera = rotation * Engine::Vec3(_inputPosition.x, 0, _inputPosition.y);
}

void FloatingJoystick::OnPointerUp(const Engine::PointerEventData& /*data*/) {
    InputRotatedByCamera = Engine::Vec3(0);
    if (joystickHandle) joystickHandle->SetAnchoredPosition(Engine::Vec2(0));
    _inputPosition = Engine::Vec2(0);
    if (joystickBody) joystickBody->GetGameObject().SetActive(false);
}

} // namespace Game::ControlSystem
