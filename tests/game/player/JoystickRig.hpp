#pragma once
// A floating joystick as a level holds it: an overlay canvas, a touch area over
// the whole screen carrying the joystick, the stick's body with its handle, and
// a main camera. Stepping one frame runs the joystick's before-first-frame step.
#include "engine/core/World.hpp"
#include "engine/platform/Screen.hpp"
#include "engine/camera/Camera.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/player/FloatingJoystick.hpp"
#include "tests/game/player/PlayerTestSupport.hpp"

namespace PlayerTest {

struct JoystickRig {
    static constexpr int kScreenWidth = 1000;
    static constexpr int kScreenHeight = 600;

    Engine::World& world;
    Engine::Camera& camera;
    Engine::Canvas& canvas;
    Engine::GameObject& area;
    Engine::RectTransform& body;
    Engine::RectTransform& handle;
    Game::ControlSystem::FloatingJoystick& joystick;

    // `bodySize` in canvas units; `scaleFactor` canvas units to pixels.
    explicit JoystickRig(Engine::World& world, Engine::Vec2 bodySize = {200, 200}, float scaleFactor = 1)
        : world(world), camera(MakeCamera(world)), canvas(MakeCanvas(world, scaleFactor)),
          area(MakeArea(world, canvas)), body(MakeElement(world, "Body", canvas.GetGameObject(), bodySize)),
          handle(MakeElement(world, "Handle", body.GetGameObject(), {60, 60})),
          joystick(MakeJoystick(area, canvas, body, handle)) {}

    // The body's centre on the screen, for a touch that has been placed.
    Engine::Vec2 BodyCentre() const { return Engine::Vec2(body.GetTransform().Position()); }
    void Touch(Engine::Vec2 screen) { joystick.OnPointerDown(At(screen)); }
    void DragTo(Engine::Vec2 screen) { joystick.OnDrag(At(screen)); }
    void Release() { joystick.OnPointerUp(At(BodyCentre())); }
    // Touches the middle of the screen and drags to `deflection` (relative to the radius, per axis).
    void Hold(Engine::Vec2 deflection) {
        Engine::Vec2 centre{kScreenWidth / 2.0f, kScreenHeight / 2.0f};
        Touch(centre);
        Engine::Vec2 radius = body.SizeDelta() * 0.5f * canvas.ScaleFactor();
        DragTo(centre + deflection * radius);
    }
    Engine::Vec2 Axes() const { return {joystick.HorizontalAxis(), joystick.VerticalAxis()}; }

private:
    static Engine::Camera& MakeCamera(Engine::World& world) {
        if (!world.ActiveScene()) world.CreateScene("Level");
        world.System<Engine::Screen>().SetSize(kScreenWidth, kScreenHeight);
        Engine::GameObject& object = world.CreateGameObject("Main Camera");
        object.SetTag(Engine::Camera::kMainCameraTag);
        return object.AddComponent<Engine::Camera>();
    }
    static Engine::Canvas& MakeCanvas(Engine::World& world, float scaleFactor) {
        Engine::Canvas& canvas = world.CreateGameObject("Canvas").AddComponent<Engine::Canvas>();
        canvas.SetScaleFactor(scaleFactor);
        return canvas;
    }
    // The touch area covers the whole canvas; it comes first, so the body draws above it.
    static Engine::GameObject& MakeArea(Engine::World& world, Engine::Canvas& canvas) {
        Engine::GameObject& area = world.CreateGameObject("Touch area", canvas.GetTransform());
        Engine::RectTransform& rect = area.AddComponent<Engine::RectTransform>();
        rect.SetAnchorMin({0, 0});
        rect.SetAnchorMax({1, 1});
        rect.SetSizeDelta({0, 0});
        area.AddComponent<Engine::Image>();
        return area;
    }
    static Engine::RectTransform& MakeElement(Engine::World& world, const char* name, Engine::GameObject& parent,
                                              Engine::Vec2 size) {
        Engine::GameObject& object = world.CreateGameObject(name, parent.GetTransform());
        Engine::RectTransform& rect = object.AddComponent<Engine::RectTransform>();
        rect.SetSizeDelta(size);
        return rect;
    }
    static Game::ControlSystem::FloatingJoystick& MakeJoystick(Engine::GameObject& area, Engine::Canvas& canvas,
                                                               Engine::RectTransform& body,
                                                               Engine::RectTransform& handle) {
        // Wired while inactive, as the loader fills fields before creation runs.
        area.SetActive(false);
        auto& joystick = area.AddComponent<Game::ControlSystem::FloatingJoystick>();
        SetField(joystick, "joystickBody", Engine::Ref<Engine::RectTransform>(body));
        SetField(joystick, "joystickHandle", Engine::Ref<Engine::RectTransform>(handle));
        SetField(joystick, "canvas", Engine::Ref<Engine::Canvas>(canvas));
        area.SetActive(true);
        return joystick;
    }
};

} // namespace PlayerTest
