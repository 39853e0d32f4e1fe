/*
 * Keeps two separate sums of time and frames, one for the shown text and one for the log, each
 * cleared when its own span is full.
 */
#include "app/desktop/FpsMeter.hpp"

#include "engine/base/Log.hpp"

#include <cstdio>

namespace App {

namespace {

std::string Describe(double seconds, int frames) {
    char text[64];
    std::snprintf(text, sizeof text, "%.1f ms  %.0f fps", 1000 * seconds / frames, frames / seconds);
    return text;
}

} // namespace

bool FpsMeter::Add(double seconds) {
    // Written this way round, the test also refuses NaN, which would otherwise stick in both sums.
    if (!(seconds > 0)) return false;
    shownTime_ += seconds;
    loggedTime_ += seconds;
    ++shownFrames_;
    ++loggedFrames_;
    if (loggedTime_ >= kLoggedOver) {
        Engine::Log::Info("window: " + Describe(loggedTime_, loggedFrames_));
        loggedTime_ = 0;
        loggedFrames_ = 0;
    }
    if (shownTime_ < kShownOver) return false;
    text_ = Describe(shownTime_, shownFrames_);
    shownTime_ = 0;
    shownFrames_ = 0;
    return true;
}

} // namespace App
