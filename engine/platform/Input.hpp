#pragma once
// Keyboard and pointer input. The app (window, headless script or autopilot)
// pushes raw events at any time between frames; at the world's input point of
// the next frame (World.hpp, step 3) they are applied in the order pushed:
// key states change, the axes move, and the frame's pointer events become
// visible to the user interface's routing (engine/ui/PointerRouter.hpp).
//
//   GetKey        true while a key is held
//   GetKeyDown    true in exactly one frame's updates: from the input point that saw
//                 the key go down until the next frame's input point
//   GetKeyUp      the same for the key going up
//   GetAxis       "Horizontal" (A/D, left/right arrows) and "Vertical" (S/W,
//                 down/up arrows): moves towards the pressed value (-1, 0 or 1) at
//                 3 per second, back to 0 at 3 per second when released, and
//                 jumps to 0 first when the opposite direction is pressed.
//
// A key pressed and released between two frames still reads as down during
// one frame (and not as held). Repeated downs of a held key (the system's key
// repeat) are ignored. The axes follow real time, so they work at any time scale.
#include "engine/core/WorldSystem.hpp"
#include "engine/math/MathUtil.hpp"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class KeyCode : std::uint8_t {
    None,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    Escape,
    Space,
    Return,
    Count
};

// The key of a letter ('a'..'z' or 'A'..'Z'), or KeyCode::None.
KeyCode KeyForLetter(char letter);

enum class PointerPhase : std::uint8_t { Down, Move, Up };

// One pointer event, in screen pixels with the origin at the bottom left.
// A mouse is pointer 0; touches carry their own ids.
struct PointerEvent {
    PointerPhase phase = PointerPhase::Down;
    int pointerId = 0;
    Vec2 position{0};
};

class Input : public WorldSystem {
public:
    static constexpr float kAxisSensitivity = 3; // per second, towards the pressed value
    static constexpr float kAxisGravity = 3;     // per second, back to 0 when released

    explicit Input(World& world);

    // --- raw events from the app, applied at the next frame's input point
    void PushKey(KeyCode key, bool down);
    void PushPointer(PointerPhase phase, int pointerId, Vec2 position);

    // --- state of this frame
    bool GetKey(KeyCode key) const;
    bool GetKeyDown(KeyCode key) const;
    bool GetKeyUp(KeyCode key) const;
    // "Horizontal" or "Vertical", in -1..1; 0 for any other name (logged once per name).
    float GetAxis(std::string_view axisName) const;
    // The pointer events applied this frame, in order.
    std::span<const PointerEvent> PointerEvents() const { return framePointerEvents_; }

    void OnInput() override;

private:
    struct KeyEvent {
        KeyCode key;
        bool down;
    };
    struct Axis {
        std::string_view name;
        KeyCode positive[2];
        KeyCode negative[2];
        float value = 0;
    };
    static constexpr std::size_t kKeyCount = static_cast<std::size_t>(KeyCode::Count);

    void ApplyKey(const KeyEvent& event);
    void MoveAxis(Axis& axis, float seconds) const;

    std::vector<KeyEvent> pendingKeys_;
    std::vector<PointerEvent> pendingPointers_;
    std::vector<PointerEvent> framePointerEvents_;
    std::array<bool, kKeyCount> held_{};
    std::array<bool, kKeyCount> wentDown_{};
    std::array<bool, kKeyCount> wentUp_{};
    std::array<Axis, 2> axes_;
    mutable std::vector<std::string> reportedAxisNames_; // unknown names, reported once each
};

} // namespace Engine
