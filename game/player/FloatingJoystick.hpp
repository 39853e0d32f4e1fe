#pragma once
// The touch stick that steers the hero. Hidden until a touch lands in its area;
// then the body shows under the finger, the handle follows the drag inside the
// body's rim, and the deflection, turned by the camera's rotation, becomes a
// direction in the world.
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/ui/PointerHandlers.hpp"

namespace Engine {
class Camera;
class Canvas;
class RectTransform;
template <class T> class TypeBuilder;
} // namespace Engine

namespace Game::ControlSystem {

class FloatingJoystick : public Engine::Behaviour,
                         public Engine::IPointerDownHandler,
                         public Engine::IDragHandler,
                         public Engine::IPointerUpHandler {
public:
    static void Describe(Engine::TypeBuilder<FloatingJoystick>& type);

    // The joystick created last.
    static FloatingJoystick* Instanse() { return instanse_.Get(); }

    // World x and z of the stick's deflection; 0 while untouched.
    float HorizontalAxis() const { return InputRotatedByCamera.x; }
    float VerticalAxis() const { return InputRotatedByCamera.z; }

    void Awake() override;
    void Start() override;
    void OnPointerDown(const Engine::PointerEventData& data) override;
    void OnDrag(const Engine::PointerEventData& data) override;
    void OnPointerUp(const Engine::PointerEventData& data) override;

private:
    static inline Engine::Ref<FloatingJoystick> instanse_;

    Engine::Ref<Engine::RectTransform> joystickBody;
    Engine::Ref<Engine::RectTransform> joystickHandle;
    Engine::Ref<Engine::Canvas> canvas;
    Engine::Ref<Engine::Camera> Cam;
    Engine::Vec2 _bodyRadius{0};
    Engine::Vec2 _inputPosition{0};
    Engine::Vec2 _joystickBodyPosition{0};
    Engine::Vec3 InputRotatedByCamera{0};
};

} // namespace Game::ControlSystem
