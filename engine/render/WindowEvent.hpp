#pragma once
// What a window or a browser page reports to the app, in the order it
// happened. Positions are framebuffer pixels with the origin at the bottom left.
#include "engine/math/MathUtil.hpp"
#include "engine/platform/Input.hpp"

#include <cstdint>

namespace Engine {

enum class WindowEventKind : std::uint8_t {
    PointerDown,
    PointerMove,
    PointerUp,
    KeyDown,
    KeyUp,
    FocusGained,
    FocusLost,
    Iconified,
    Restored,
    CloseRequested,
    PageHidden, // the browser page is hidden (tab switched, phone locked) or left
    PageShown
};

struct WindowEvent {
    WindowEventKind kind = WindowEventKind::PointerMove;
    Vec2 position{0};            // pointer events
    KeyCode key = KeyCode::None; // key events
};

} // namespace Engine
