/*
 * Queues raw key and pointer events and turns them into one frame's state at the input point.
 * OnInput clears the last frame's edges, applies the queued keys, publishes the pointer events and
 * then moves the axes, so the axes already follow this frame's keys.
 */
#include "engine/platform/Input.hpp"

#include "engine/base/Log.hpp"
#include "engine/core/World.hpp"

#include <algorithm>

namespace Engine {

namespace {
std::size_t Index(KeyCode key) { return static_cast<std::size_t>(key); }
} // namespace

KeyCode KeyForLetter(char letter) {
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    if (letter < 'A' || letter > 'Z') return KeyCode::None;
    // Relies on A to Z standing in alphabetical order without gaps in KeyCode: 'd' becomes 'D', 3
    // places after A, which gives KeyCode::D.
    return static_cast<KeyCode>(Index(KeyCode::A) + static_cast<std::size_t>(letter - 'A'));
}

Input::Input(World& world)
    : WorldSystem(world), axes_{Axis{"Horizontal", {KeyCode::D, KeyCode::RightArrow}, {KeyCode::A, KeyCode::LeftArrow}},
                                Axis{"Vertical", {KeyCode::W, KeyCode::UpArrow}, {KeyCode::S, KeyCode::DownArrow}}} {}

void Input::PushKey(KeyCode key, bool down) {
    // Keeps invalid codes out of the queue, since ApplyKey indexes the key arrays without a check.
    if (key == KeyCode::None || key >= KeyCode::Count) return;
    pendingKeys_.push_back({key, down});
}

void Input::PushPointer(PointerPhase phase, int pointerId, Vec2 position) {
    pendingPointers_.push_back({phase, pointerId, position});
}

bool Input::GetKey(KeyCode key) const { return key < KeyCode::Count && held_[Index(key)]; }

bool Input::GetKeyDown(KeyCode key) const { return key < KeyCode::Count && wentDown_[Index(key)]; }

bool Input::GetKeyUp(KeyCode key) const { return key < KeyCode::Count && wentUp_[Index(key)]; }

float Input::GetAxis(std::string_view axisName) const {
    for (const Axis& axis : axes_)
        if (axis.name == axisName) return axis.value;
    if (std::find(reportedAxisNames_.begin(), reportedAxisNames_.end(), axisName) == reportedAxisNames_.end()) {
        reportedAxisNames_.emplace_back(axisName);
        Log::Error("Input: no axis named \"" + std::string(axisName) + "\" (known: \"Horizontal\", \"Vertical\")");
    }
    return 0;
}

void Input::ApplyKey(const KeyEvent& event) {
    std::size_t i = Index(event.key);
    if (event.down) {
        if (held_[i]) return; // key repeat
        held_[i] = true;
        wentDown_[i] = true;
    } else {
        // A release without a known press leaves no trace, so GetKeyUp follows only a key that was
        // held.
        if (!held_[i]) return;
        held_[i] = false;
        wentUp_[i] = true;
    }
}

void Input::MoveAxis(Axis& axis, float seconds) const {
    auto pressed = [&](const KeyCode(&keys)[2]) { return GetKey(keys[0]) || GetKey(keys[1]); };
    // Both directions pressed cancel out to 0, so the axis then falls back at the gravity rate.
    float target = (pressed(axis.positive) ? 1.0f : 0.0f) - (pressed(axis.negative) ? 1.0f : 0.0f);
    // For example, at 0.5 with only the negative key held, the value drops to 0 and a frame of 0.1
    // s then takes it to -0.3.
    if (target * axis.value < 0) axis.value = 0; // reversing starts from the centre
    float rate = target == 0 ? kAxisGravity : kAxisSensitivity;
    axis.value = std::clamp(MoveTowards(axis.value, target, rate * seconds), -1.0f, 1.0f);
}

void Input::OnInput() {
    wentDown_.fill(false);
    wentUp_.fill(false);
    for (const KeyEvent& event : pendingKeys_) ApplyKey(event);
    pendingKeys_.clear();

    // The swap hands over the queued events without copying; what comes back is the previous
    // frame's list, which is cleared for reuse.
    framePointerEvents_.swap(pendingPointers_);
    pendingPointers_.clear();

    float seconds = GetWorld().GetTime().UnscaledDeltaTime();
    for (Axis& axis : axes_) MoveAxis(axis, seconds);
}

} // namespace Engine
