#pragma once
// What a desktop window's or a browser page's events mean to the game:
// pointer and key events pass through; losing focus, iconifying or hiding
// the page pauses; getting them back resumes; closing quits.
#include "app/input/InputSource.hpp"
#include "engine/render/WindowEvent.hpp"

#include <vector>

namespace App {

TimelineEvent TranslateWindowEvent(const Engine::WindowEvent& event);

// The host's window or page as an input source: its pending events, translated.
class WindowEventSource : public InputSource {
public:
    using Poll = std::function<void(std::vector<Engine::WindowEvent>&)>;
    // With `fixedFrames` (a --frame-time run) focus changes are not delivered: the window system's
    // focus comes and goes when it likes (at start, too) and would pause a run for a different
    // number of frames each time.
    WindowEventSource(Poll poll, Deliver deliver, bool fixedFrames)
        : poll_(std::move(poll)), deliver_(std::move(deliver)), fixedFrames_(fixedFrames) {}
    void Frame(Engine::World& world, double now) override;
    // The pending events now, between frames (a page about to be hidden).
    void DeliverPending();

private:
    Poll poll_;
    Deliver deliver_;
    bool fixedFrames_;
    std::vector<Engine::WindowEvent> events_;
};

} // namespace App
