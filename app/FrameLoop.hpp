#pragma once
// One frame of a host that draws (the desktop window, the browser page): the
// host's events, the screen's size, the session's step and the frame drawn.
// The host keeps its own clock and its own way of waiting for the next frame.
#include "app/GameSession.hpp"
#include "engine/graphics/FontAtlas.hpp"
#include "engine/graphics/FrameBuilder.hpp"
#include "engine/render/Renderer.hpp"

#include <functional>
#include <optional>

namespace App {

class FrameLoop {
public:
    // Drawn after the world, on top of it (the desktop's frame-time figure).
    using Overlay = std::function<void(Engine::FrameBuilder& builder, Engine::Vec2 size)>;

    // `hostEvents` is polled at the start of every frame. Loads the default font into the renderer.
    FrameLoop(GameSession& session, Engine::Renderer& renderer, InputSource& hostEvents);
    FrameLoop(const FrameLoop&) = delete;
    FrameLoop& operator=(const FrameLoop&) = delete;

    void SetOverlay(Overlay overlay) { overlay_ = std::move(overlay); }

    // One frame `elapsed` seconds of the host's clock after the last one, on a screen of `size`
    // pixels. The first frame is 1/60 s long (there is no last one); with --frame-time every frame
    // is that long, so that the run repeats whatever the machine's load, as a headless one does.
    void Frame(float elapsed, Engine::Vec2 size);

    long Frames() const { return frames_; }
    // Seconds the last frame spent in the session's step, and in building and drawing the frame.
    double StepSeconds() const { return stepSeconds_; }
    double DrawSeconds() const { return drawSeconds_; }

private:
    GameSession& session_;
    Engine::Renderer& renderer_;
    InputSource& hostEvents_;
    std::optional<Engine::FontAtlas> font_;
    std::optional<Engine::FrameBuilder> builder_;
    Overlay overlay_;
    long frames_ = 0;
    double stepSeconds_ = 0;
    double drawSeconds_ = 0;
};

} // namespace App
