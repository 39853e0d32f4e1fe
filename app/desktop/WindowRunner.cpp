#include "app/desktop/WindowRunner.hpp"

#include <cstdio>

#ifdef GAME_HAS_WINDOW
#include "app/FrameLoop.hpp"
#include "app/KeyboardStickSource.hpp"
#include "app/WindowEvents.hpp"
#include "app/desktop/FpsMeter.hpp"
#include "app/desktop/FramePacer.hpp"
#include "engine/base/Log.hpp"
#include "engine/graphics/Bitmap.hpp"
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
    Engine::World& world = session.GetWorld();
    // Arrow keys and WASD steer desktop players.
    KeyboardStickSource<WindowEventSource> events(
        session.Keyboard(), world.System<Engine::Input>(),
        [&session](const TimelineEvent& event) { session.Deliver(event); },
        [&](InputSource::Deliver through) {
            return WindowEventSource([&window](std::vector<Engine::WindowEvent>& out) { window->PollEvents(out); },
                                     std::move(through), options.frameTimeGiven);
        });
    FrameLoop loop(session, *renderer, events);
    // Declared outside the loop because the overlay below captures it by reference and reads the
    // value of the current pass.
    float frameTime = 0;
    std::optional<FpsMeter> fps;
    if (options.showFps) {
        fps.emplace();
        loop.SetOverlay([&](Engine::FrameBuilder& builder, Engine::Vec2 size) {
            // On the first pass frameTime covers only the setup since `last` was taken, not a
            // drawn frame, so it is kept out of the average.
            if (loop.Frames() > 0) fps->Add(frameTime);
            // The top right corner, clear of the cash counter.
            builder.Overlay().ScreenText(fps->Text(), {size.x - 12, size.y - 12}, {1, 1}, 22,
                                         Engine::Color{1, 1, 1, 1});
        });
    }
    auto last = std::chrono::steady_clock::now();
    // The game switches the display's vertical sync off; the cap keeps the loop from spinning.
    FramePacer pacer(options.maxFps);
    // Even a session that wants to quit at once gets one frame, so a requested screenshot has
    // something to show.
    while (!(session.WantsQuit() && loop.Frames() > 0)) {
        auto now = std::chrono::steady_clock::now();
        frameTime = std::chrono::duration<float>(now - last).count();
        last = now;
        Engine::Vec2 size = window->FramebufferSize();
        loop.Frame(frameTime, size);
        const std::string& screenshot = options.screenshotFile;
        if (session.WantsQuit() && !screenshot.empty()) {
            // Taken only on the pass that ends the loop, and before the swap, while the frame just
            // drawn can still be read.
            Engine::Bitmap image = renderer->ReadFrame(static_cast<int>(size.x), static_cast<int>(size.y));
            if (!Engine::SavePng(image, screenshot)) {
                std::fprintf(stderr, "game: --screenshot %s: the file could not be written\n", screenshot.c_str());
                session.Quit();
                return kExitBadFlag;
            }
        }
        window->SwapBuffers(world.GetTime().VSyncCount());
        // The clock is read again after the swap, so time spent drawing or waiting for the display
        // shortens the sleep; without a cap the wait is zero.
        std::this_thread::sleep_for(pacer.WaitAfterFrame(std::chrono::steady_clock::now()));
    }
    // Quitting can fail too, and its exit code then replaces success.
    if (auto failure = session.Quit()) {
        std::fprintf(stderr, "game: %s\n", failure->message.c_str());
        return failure->exitCode;
    }
    return kExitSuccess;
}

#else

int RunWindow(GameSession&) {
    std::fprintf(stderr, "game: this build has no window (GLFW was missing); run with --headless\n");
    return kExitCannotRun;
}

#endif

} // namespace App
