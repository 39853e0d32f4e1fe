#pragma once
// Keeps the window's frames at most `maxFps` a second, so that a loop
// without the display's vertical sync does not spin a core. Frames keep a
// steady cadence; a frame that ran late by more than a whole period starts
// the cadence afresh instead of rushing to catch up.
#include <chrono>

namespace App {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    // 0 (or less): no cap, never waits.
    explicit FramePacer(int maxFps);

    // Called once a frame has been shown, at `now`: how long to wait before the next one.
    Clock::duration WaitAfterFrame(Clock::time_point now);

private:
    Clock::duration period_{0};
    Clock::time_point next_{};
    bool started_ = false;
};

} // namespace App
