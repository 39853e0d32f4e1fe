/*
 * Opens a GLFW window with its OpenGL context and turns GLFW's callbacks into a queue of
 * WindowEvents. Open stores the Window's address in the GLFW handle, so the callbacks, which
 * cannot capture anything, find the object and push into pending_. PollEvents lets GLFW run the
 * waiting callbacks and then hands the queue to the caller. The mouse, focus and iconify callbacks
 * share the held flag and the last position through LiftPointer, so PointerDown and PointerUp
 * strictly alternate.
 */
#include "engine/render/Window.hpp"

#include "engine/render/Gl.hpp"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

namespace Engine {

namespace {

// A function-local static, because the error callback has no user pointer and can run before a
// Window exists.
std::string& LastGlfwError() {
    static std::string error;
    return error;
}

// GLFW numbers A to Z consecutively, so GLFW_KEY_C gives 'a' + 2 = 'c'. None tells the key
// callback to drop the key.
KeyCode KeyFromGlfw(int key) {
    if (key >= GLFW_KEY_A && key <= GLFW_KEY_Z) return KeyForLetter(static_cast<char>('a' + (key - GLFW_KEY_A)));
    switch (key) {
    case GLFW_KEY_UP: return KeyCode::UpArrow;
    case GLFW_KEY_DOWN: return KeyCode::DownArrow;
    case GLFW_KEY_LEFT: return KeyCode::LeftArrow;
    case GLFW_KEY_RIGHT: return KeyCode::RightArrow;
    case GLFW_KEY_ESCAPE: return KeyCode::Escape;
    case GLFW_KEY_SPACE: return KeyCode::Space;
    case GLFW_KEY_ENTER:
    case GLFW_KEY_KP_ENTER: return KeyCode::Return;
    default: return KeyCode::None;
    }
}

// Valid only once Open has set the user pointer; the Window must then keep its address, which the
// unique_ptr ensures.
Window& Owner(GLFWwindow* handle) { return *static_cast<Window*>(glfwGetWindowUserPointer(handle)); }

} // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
    // Text left by an earlier attempt would otherwise appear in this one's message.
    LastGlfwError().clear();
    // Set before glfwInit, which GLFW allows, so that a failing init can give its reason.
    glfwSetErrorCallback([](int, const char* description) { LastGlfwError() = description ? description : ""; });
    if (!glfwInit()) {
        error = "cannot open a window: " + (LastGlfwError().empty() ? std::string("no display") : LastGlfwError());
        return nullptr;
    }
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    // macOS grants a core context of this version only when it is forward compatible.
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
    glfwWindowHint(GLFW_VISIBLE, options.visible ? GLFW_TRUE : GLFW_FALSE);
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
    GLFWwindow* handle = glfwCreateWindow(options.width, options.height, options.title.c_str(), nullptr, nullptr);
    if (!handle) {
        error = "cannot open an OpenGL 3.3 window: " + LastGlfwError();
        return nullptr;
    }
    glfwMakeContextCurrent(handle);

    std::unique_ptr<Window> window(new Window(handle));
    // Must come before the callbacks are set, since they go through Owner.
    glfwSetWindowUserPointer(handle, window.get());
    glfwSetMouseButtonCallback(handle, [](GLFWwindow* h, int button, int action, int) {
        if (button != GLFW_MOUSE_BUTTON_LEFT) return;
        Window& self = Owner(h);
        if (action == GLFW_PRESS && !self.pointerHeld_) {
            self.pointerHeld_ = true;
            self.lastPointer_ = self.CursorPixels();
            self.Push(WindowEventKind::PointerDown, self.lastPointer_);
        } else if (action == GLFW_RELEASE && self.pointerHeld_) {
            // Refreshed first, because LiftPointer reports lastPointer_ as the place of the
            // release.
            self.lastPointer_ = self.CursorPixels();
            self.LiftPointer();
        }
    });
    glfwSetCursorPosCallback(handle, [](GLFWwindow* h, double, double) {
        Window& self = Owner(h);
        if (!self.pointerHeld_) return;
        self.lastPointer_ = self.CursorPixels();
        self.Push(WindowEventKind::PointerMove, self.lastPointer_);
    });
    glfwSetKeyCallback(handle, [](GLFWwindow* h, int key, int, int action, int) {
        KeyCode code = KeyFromGlfw(key);
        if (code == KeyCode::None || action == GLFW_REPEAT) return;
        Owner(h).Push(action == GLFW_PRESS ? WindowEventKind::KeyDown : WindowEventKind::KeyUp, Vec2(0), code);
    });
    glfwSetWindowFocusCallback(handle, [](GLFWwindow* h, int focused) {
        Window& self = Owner(h);
        // Lifting comes before FocusLost is queued, so the app sees the touch end first. A button
        // release arriving later finds pointerHeld_ false and adds nothing.
        if (!focused) self.LiftPointer();
        self.Push(focused ? WindowEventKind::FocusGained : WindowEventKind::FocusLost);
    });
    glfwSetWindowIconifyCallback(handle, [](GLFWwindow* h, int iconified) {
        Window& self = Owner(h);
        if (iconified) self.LiftPointer();
        self.Push(iconified ? WindowEventKind::Iconified : WindowEventKind::Restored);
    });
    glfwSetWindowCloseCallback(handle, [](GLFWwindow* h) {
        glfwSetWindowShouldClose(h, GLFW_FALSE); // the app quits after its pause
        Owner(h).Push(WindowEventKind::CloseRequested);
    });
    return window;
}

// GLFW stays initialised until the process ends: closing the display would
// unload the GL driver, and some drivers leave memory behind when unloaded.
Window::~Window() { glfwDestroyWindow(handle_); }

void Window::Push(WindowEventKind kind, Vec2 position, KeyCode key) { pending_.push_back({kind, position, key}); }

// Does nothing when no pointer is held, so focus loss followed by iconifying yields a single
// PointerUp.
void Window::LiftPointer() {
    if (!pointerHeld_) return;
    pointerHeld_ = false;
    Push(WindowEventKind::PointerUp, lastPointer_);
}

// With a window of 800x600 units and a framebuffer of 1600x1200, a cursor at (100, 150) gives x =
// 100 * 1600 / 800 = 200 and y = (600 - 150) * 1200 / 600 = 900.
Vec2 Window::CursorPixels() const {
    double x = 0, y = 0;
    glfwGetCursorPos(handle_, &x, &y);
    int width = 0, height = 0;
    glfwGetWindowSize(handle_, &width, &height);
    Vec2 pixels = FramebufferSize();
    // A window without area would make the divisions below divide by zero.
    if (width <= 0 || height <= 0) return Vec2(0);
    // Screen units, y down from the top, to framebuffer pixels, y up from the bottom.
    return {static_cast<float>(x) * pixels.x / static_cast<float>(width),
            (static_cast<float>(height) - static_cast<float>(y)) * pixels.y / static_cast<float>(height)};
}

void Window::PollEvents(std::vector<WindowEvent>& out) {
    glfwPollEvents();
    // Cleared before the swap, or the caller's old events would land in pending_ and come back on
    // the next call. The swap also lets the two vectors reuse their storage.
    out.clear();
    out.swap(pending_);
}

void Window::SwapBuffers(int vSyncCount) {
    if (vSyncCount < 0) vSyncCount = 0;
    // swapInterval_ starts at -1 and the count is at least 0 here, so the first call sets the
    // interval; later calls do so only on a change.
    if (vSyncCount != swapInterval_) {
        glfwSwapInterval(vSyncCount);
        swapInterval_ = vSyncCount;
    }
    glfwSwapBuffers(handle_);
}

Vec2 Window::FramebufferSize() const {
    int width = 0, height = 0;
    glfwGetFramebufferSize(handle_, &width, &height);
    return {static_cast<float>(width), static_cast<float>(height)};
}

float Window::ContentScale() const {
    float x = 1, y = 1;
    glfwGetWindowContentScale(handle_, &x, &y);
    return x;
}

bool Window::IsFocused() const { return glfwGetWindowAttrib(handle_, GLFW_FOCUSED) == GLFW_TRUE; }
bool Window::IsIconified() const { return glfwGetWindowAttrib(handle_, GLFW_ICONIFIED) == GLFW_TRUE; }

std::string Window::Description() const {
    // glGetString needs the current context that Open made, and may return null.
    auto text = [](GLenum name) {
        const GLubyte* value = glGetString(name);
        return value ? std::string(reinterpret_cast<const char*>(value)) : std::string("unknown");
    };
    return text(GL_RENDERER) + ", OpenGL " + text(GL_VERSION);
}

} // namespace Engine
