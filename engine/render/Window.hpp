#pragma once
// The desktop window: a resizable GLFW window with an OpenGL 3.3 core
// context, sized in screen units and drawn at the screen's pixel density.
// Its events arrive as WindowEvents in the order they happened:
//   * the left mouse button acts as a touch: down, moves while held, up;
//     losing focus or being iconified with the button held lifts it first;
//   * keys the game knows go down and up (system key repeats are dropped);
//   * focus, iconify and the close button are reported, never acted on: the
//     app decides (pause, then quit).
// Positions are framebuffer pixels with the origin at the bottom left. One
// window at a time.
#include "engine/math/MathUtil.hpp"
#include "engine/render/WindowEvent.hpp"

#include <memory>
#include <string>
#include <vector>

struct GLFWwindow;

namespace Engine {

struct WindowOptions {
    std::string title = "Game";
    int width = 1280; // screen units; the framebuffer follows the screen's pixel density
    int height = 720;
    bool visible = true;
};

class Window {
public:
    // Opens the window and makes its context current; nullptr with the reason
    // in `error` when there is no display or no OpenGL 3.3.
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Takes the events that arrived since the last call (out is emptied first).
    void PollEvents(std::vector<WindowEvent>& out);
    // Shows the drawn frame, waiting for `vSyncCount` display refreshes (0: none).
    void SwapBuffers(int vSyncCount);

    // Size of the drawable area in pixels.
    Vec2 FramebufferSize() const;
    // Pixels per screen unit (2 on a doubled-density screen).
    float ContentScale() const;
    bool IsFocused() const;
    bool IsIconified() const;
    // The renderer and driver, for the log.
    std::string Description() const;

private:
    explicit Window(GLFWwindow* handle) : handle_(handle) {}
    void Push(WindowEventKind kind, Vec2 position = Vec2(0), KeyCode key = KeyCode::None);
    Vec2 CursorPixels() const;
    void LiftPointer();

    GLFWwindow* handle_;
    std::vector<WindowEvent> pending_;
    bool pointerHeld_ = false;
    Vec2 lastPointer_{0};
    int swapInterval_ = -1; // what was last asked of the driver
};

} // namespace Engine
