#pragma once
// The window's frame-time display (--show-fps): frames are averaged over half
// a second, so the figure can be read; every five seconds the average goes to
// the log too, for runs nobody watches.
#include <string>

namespace App {

class FpsMeter {
public:
    static constexpr double kShownOver = 0.5; // seconds per figure shown
    static constexpr double kLoggedOver = 5;  // seconds per line in the log

    // Counts one frame of `seconds`; true when the shown text changed.
    bool Add(double seconds);
    const std::string& Text() const { return text_; }

private:
    double shownTime_ = 0;
    int shownFrames_ = 0;
    double loggedTime_ = 0;
    int loggedFrames_ = 0;
    std::string text_ = "-- ms";
};

} // namespace App
