/*
 * Steps the session and then draws the world as that step left it, timing the two halves apart.
 * Host events and the screen's size go in first, so the step already works with them.
 */
#include "app/FrameLoop.hpp"

#include "app/DefaultFont.hpp"
#include "engine/platform/Screen.hpp"

#include <chrono>

namespace App {

FrameLoop::FrameLoop(GameSession& session, Engine::Renderer& renderer, InputSource& hostEvents)
    : session_(session), renderer_(renderer), hostEvents_(hostEvents), font_(LoadDefaultFont()) {
    if (font_) renderer_.SetFont(*font_);
    // Made after the font is loaded, because it takes a pointer into font_, or null without a
    // font.
    builder_.emplace(font_ ? &*font_ : nullptr);
}

void FrameLoop::Frame(float elapsed, Engine::Vec2 size) {
    using Clock = std::chrono::steady_clock;
    Engine::World& world = session_.GetWorld();
    hostEvents_.Frame(world, session_.Clock());
    world.System<Engine::Screen>().SetSize(static_cast<int>(size.x), static_cast<int>(size.y));

    const Options& options = session_.GetOptions();
    float step = frames_ == 0 ? 1.0f / 60 : elapsed;
    if (options.frameTimeGiven) step = options.frameTime;
    auto start = Clock::now();
    session_.Frame(step);
    auto stepped = Clock::now();
    builder_->Build(world, size);
    // The overlay adds to the same builder, so it has to run before the finished frame is drawn.
    if (overlay_) overlay_(*builder_, size);
    renderer_.SetRenderScale(options.renderScale ? *options.renderScale : Engine::Renderer::AutoRenderScale(size));
    renderer_.Draw(builder_->Frame());
    auto drawn = Clock::now();
    stepSeconds_ = std::chrono::duration<double>(stepped - start).count();
    drawSeconds_ = std::chrono::duration<double>(drawn - stepped).count();
    ++frames_;
}

} // namespace App
