/*
 * Turns held steering keys into one imaginary finger that presses at pressPoint_, drags towards
 * the keys' direction and lifts when no direction is left.
 */
#include "app/KeyboardStick.hpp"

namespace App {

bool KeyboardStick::OnKey(Engine::KeyCode key, bool down, Engine::Input& input) {
    using Engine::KeyCode;
    switch (key) {
    case KeyCode::A:
    case KeyCode::LeftArrow: left_ = down; break;
    case KeyCode::D:
    case KeyCode::RightArrow: right_ = down; break;
    case KeyCode::W:
    case KeyCode::UpArrow: up_ = down; break;
    case KeyCode::S:
    case KeyCode::DownArrow: down_ = down; break;
    default: return false;
    }
    Engine::Vec2 direction = Direction();
    // Opposite keys cancel out, so holding left and right together lifts the finger just as
    // releasing both does.
    if (direction == Engine::Vec2(0)) {
        if (pressed_)
            input.PushPointer(Engine::PointerPhase::Up, kPointerId, pressPoint_ + lastDirection_ * kDragDistance);
        pressed_ = false;
    } else {
        if (!pressed_) input.PushPointer(Engine::PointerPhase::Down, kPointerId, pressPoint_);
        // A key repeat leaves the direction as it was and sends no further move.
        if (!pressed_ || direction != lastDirection_)
            input.PushPointer(Engine::PointerPhase::Move, kPointerId, pressPoint_ + direction * kDragDistance);
        pressed_ = true;
    }
    lastDirection_ = direction;
    return true;
}

void KeyboardStick::Follow(const TimelineEvent& event, Engine::Input& input) {
    if (event.type == TimelineEventType::KeyDown || event.type == TimelineEventType::KeyUp)
        OnKey(event.key, event.type == TimelineEventType::KeyDown, input);
}

Engine::Vec2 KeyboardStick::Direction() const {
    Engine::Vec2 direction{(right_ ? 1.0f : 0.0f) - (left_ ? 1.0f : 0.0f), (up_ ? 1.0f : 0.0f) - (down_ ? 1.0f : 0.0f)};
    // Right and up give (1, 1), scaled to about (0.71, 0.71), so a diagonal drag is no longer than
    // a straight one.
    return Engine::Normalized(direction);
}

} // namespace App
