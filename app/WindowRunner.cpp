/*
 * Runs the game in a desktop window, from opening it to the process exit code. Window and renderer
 * come before the session starts, so a machine that cannot draw is turned away with no session to
 * wind up. Each pass of the loop then delivers events, sets the screen size, advances the game,
 * draws, swaps and waits. Without GAME_HAS_WINDOW only a stub that reports the lack is built.
 */
#include "app/WindowRunner.hpp"

#include <cstdio>

#ifdef GAME_HAS_WINDOW
#include "app/DefaultFont.hpp"
#include "app/FpsMeter.hpp"
#include "app/FramePacer.hpp"
#include "app/WindowEvents.hpp"
#include "engine/base/Log.hpp"
#include "engine/platform/Screen.hpp"
#include "engine/graphics/Bitmap.hpp"
#include "engine/graphics/FrameBuilder.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Window.hpp"

#include <chrono>
#include <optional>
#include <thread>
#include <vector>
#endif

namespace App {

#ifdef GAME_HAS_WINDOW
int RunWindow(GameSession& session) {
    std::string error;
    const Options& options = session.GetOptions();
    auto window = Engine::Window::Open({"Forest Camp", options.screenWidth, options.screenHeight, true}, error);
    if (!window) {
        // The error itself begins with "cannot open a window".
        std::fprintf(stderr, "game: %s; run with --headless\n", error.c_str());
        return kExitCannotRun;
    }
    auto renderer = Engine::Renderer::Create(error);
    if (!renderer) {
        std::fprintf(stderr, "game: cannot draw (%s); run with --headless\n", error.c_str());
        return kExitCannotRun;
    }
    if (auto failure = session.Start()) {
        std::fprintf(stderr, "game: %s\n", failure->message.c_str());
        return failure->exitCode;
    }
    Engine::Log::Info("window: " + window->Description());
    std::optional<Engine::FontAtlas> font = LoadDefaultFont();
    if (font) renderer->SetFont(*font);
    // The builder gets a pointer into the optional, so the font is declared first and must not be
    // reset while the builder is in use.
    Engine::FrameBuilder builder(font ? &*font : nullptr);

    Engine::World& world = session.GetWorld();
    std::vector<Engine::WindowEvent> events;
    auto last = std::chrono::steady_clock::now();
    // The game switches the display's vertical sync off; the cap keeps the loop from spinning.
    FramePacer pacer(options.maxFps);
    bool drawnOnce = false;
    std::optional<FpsMeter> fps;
    if (options.showFps) fps.emplace();
    // A quit asked for before the first pass still lets one frame be drawn, so a screenshot has
    // something to show.
    while (!(session.WantsQuit() && drawnOnce)) {
        window->PollEvents(events);
        for (const Engine::WindowEvent& event : events) {
            TimelineEvent game = TranslateWindowEvent(event);
            // The window system's focus comes and goes when it likes (at start, too); on fixed
            // frames it would pause a run for a different number of frames each time.
            bool focus = game.type == TimelineEventType::Pause || game.type == TimelineEventType::Resume;
            if (!(focus && options.frameTimeGiven)) session.Deliver(game);
        }

        // Read after polling and set before the session's frame, so a resize reaches the game and
        // the drawing in the same pass.
        Engine::Vec2 size = window->FramebufferSize();
        world.System<Engine::Screen>().SetSize(static_cast<int>(size.x), static_cast<int>(size.y));
        auto now = std::chrono::steady_clock::now();
        float frameTime = std::chrono::duration<float>(now - last).count();
        last = now;
        // A given frame time makes the run repeat whatever the machine's load, as a headless one does.
        float step = drawnOnce ? frameTime : 1.0f / 60;
        // Replaces the first frame's 1/60 as well: given 0.02, every step is 0.02.
        if (options.frameTimeGiven) step = options.frameTime;
        session.Frame(step);

        builder.Build(world, size);
        if (fps) {
            // Fed the measured time, not the step, so the display shows real speed even on fixed
            // frames. The first measurement is skipped because no whole frame lies behind it.
            if (drawnOnce) fps->Add(frameTime);
            // The top right corner, clear of the cash counter.
            builder.Overlay().ScreenText(fps->Text(), {size.x - 12, size.y - 12}, {1, 1}, 22,
                                         Engine::Color{1, 1, 1, 1});
        }
        // Without an explicit scale it is worked out anew each frame, and so follows the window's
        // size.
        renderer->SetRenderScale(options.renderScale ? *options.renderScale : Engine::Renderer::AutoRenderScale(size));
        renderer->Draw(builder.Frame());
        drawnOnce = true;
        const std::string& screenshot = options.screenshotFile;
        // Taken before the swap, while the frame just drawn is still at hand. As drawnOnce is
        // already true, this is the last pass.
        if (session.WantsQuit() && !screenshot.empty()) {
            Engine::Bitmap image = renderer->ReadFrame(static_cast<int>(size.x), static_cast<int>(size.y));
            if (!Engine::SavePng(image, screenshot)) {
                std::fprintf(stderr, "game: --screenshot %s: the file could not be written\n", screenshot.c_str());
                // The session is still wound up, but the exit code reports the unwritten file
                // whatever Quit returns.
                session.Quit();
                return kExitBadFlag;
            }
        }
        window->SwapBuffers(world.GetTime().VSyncCount());
        // The clock is read after the swap, so time spent blocked in it is known to the pacer and
        // not waited for again.
        std::this_thread::sleep_for(pacer.WaitAfterFrame(std::chrono::steady_clock::now()));
    }
    // Quitting can itself fail, and that turns a run that went well until then into a failing exit
    // code.
    if (auto failure = session.Quit()) {
        std::fprintf(stderr, "game: %s\n", failure->message.c_str());
        return failure->exitCode;
    }
    return kExitSuccess;
}

#else

// Same signature as the real one, so callers need no condition of their own.
int RunWindow(GameSession&) {
    std::fprintf(stderr, "game: this build has no window (GLFW was missing); run with --headless\n");
    return kExitCannotRun;
}

#endif

} // namespace App
