#pragma once
// Lets desktop players steer with the arrow keys or WASD: while such keys are
// held it acts as a finger on the screen (its own pointer id), pressing at a
// fixed point and dragging towards the keys' direction, so the on-screen
// joystick works exactly as it does under a touch.
#include "app/input/InputTimeline.hpp"
#include "engine/platform/Input.hpp"

namespace App {

class KeyboardStick {
public:
    static constexpr int kPointerId = 1;
    static constexpr float kDragDistance = 150; // pixels from the press point: past any stick's rim

    explicit KeyboardStick(Engine::Vec2 pressPoint = {200, 200}) : pressPoint_(pressPoint) {}

    // Follows one key event; pushes the pointer events it implies. Returns
    // whether the key is one of the stick's.
    bool OnKey(Engine::KeyCode key, bool down, Engine::Input& input);
    // Follows an event as it is delivered: a key is followed as by OnKey, anything else passes.
    void Follow(const TimelineEvent& event, Engine::Input& input);

private:
    Engine::Vec2 Direction() const;

    Engine::Vec2 pressPoint_;
    bool left_ = false, right_ = false, up_ = false, down_ = false;
    bool pressed_ = false;
    Engine::Vec2 lastDirection_{0};
};

} // namespace App
