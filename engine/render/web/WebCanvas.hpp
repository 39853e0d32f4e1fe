#pragma once
// The browser page's canvas: a WebGL 2 context drawn at the device's pixel
// ratio, following the canvas's size on the page (resize, rotation). Its
// events arrive as WindowEvents in the order they happened:
//   * the first finger on the canvas acts as the desktop's held mouse
//     button: down, moves, up (or cancelled: up); other fingers are ignored
//     while it is down. The mouse works as on the desktop;
//   * keys the game knows go down and up (repeats dropped) and are kept
//     from the page; other keys stay the browser's;
//   * the page hidden (tab switched, phone locked, `visibilitychange` or
//     `pagehide`) lifts a held pointer, then reports PageHidden; shown
//     again, PageShown. Reported once per change.
// Touches are kept from scrolling and zooming the page. One canvas at a time.
#include "engine/math/MathUtil.hpp"
#include "engine/render/WindowEvent.hpp"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class WebCanvas {
public:
    // Takes the canvas of the CSS selector (e.g. "#canvas") and makes its
    // WebGL 2 context current; nullptr with the reason in `error` without one.
    static std::unique_ptr<WebCanvas> Open(const std::string& selector, std::string& error);
    ~WebCanvas();
    WebCanvas(const WebCanvas&) = delete;
    WebCanvas& operator=(const WebCanvas&) = delete;

    // Takes the events that arrived since the last call (out is emptied first).
    void PollEvents(std::vector<WindowEvent>& out);
    // Matches the drawing buffer to the canvas's size on the page times the
    // pixel ratio; returns that size in pixels.
    Vec2 UpdateSize();
    Vec2 FramebufferSize() const { return size_; }
    // The renderer and WebGL version, for the log.
    std::string Description() const;

    // Called at once when the page is hidden or shown: the browser stops the
    // page's frames while it is hidden, so the app polls then, not next frame.
    void SetLifecycleListener(std::function<void()> listener) { lifecycleListener_ = std::move(listener); }

    // What the page reports (visibilitychange, pagehide, pageshow).
    void OnPageVisibility(bool hidden);

    struct Callbacks; // the browser's event handlers

private:
    explicit WebCanvas(std::string selector, int context) : selector_(std::move(selector)), context_(context) {}
    void Push(WindowEventKind kind, Vec2 position = Vec2(0), KeyCode key = KeyCode::None);
    // Page pixels (CSS, from the canvas's top left) to drawing-buffer pixels from the bottom left.
    Vec2 ToPixels(double x, double y) const;
    void LiftPointer();

    std::string selector_;
    int context_;
    std::vector<WindowEvent> pending_;
    Vec2 size_{0};
    Vec2 cssSize_{0};
    bool mouseHeld_ = false;
    bool touchHeld_ = false;
    int touchId_ = 0; // the steering finger's identifier while touchHeld_
    Vec2 lastPointer_{0};
    bool hidden_ = false;
    std::function<void()> lifecycleListener_;
};

} // namespace Engine
