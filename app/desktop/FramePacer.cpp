/*
 * Tracks when the next frame is due and returns the wait until then; the sleeping is left to the
 * caller.
 */
#include "app/desktop/FramePacer.hpp"

namespace App {

FramePacer::FramePacer(int maxFps) {
    if (maxFps > 0) period_ = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / maxFps));
}

FramePacer::Clock::duration FramePacer::WaitAfterFrame(Clock::time_point now) {
    if (period_ == Clock::duration::zero()) return Clock::duration::zero();
    if (!started_) {
        started_ = true;
        next_ = now + period_;
        return Clock::duration::zero();
    }
    if (now >= next_) {
        // With a 10 ms period, 4 ms late keeps the old cadence, while 15 ms late counts afresh
        // from now.
        next_ = now - next_ < period_ ? next_ + period_ : now + period_;
        return Clock::duration::zero();
    }
    Clock::duration wait = next_ - now;
    next_ += period_;
    return wait;
}

} // namespace App
