#include "app/desktop/FramePacer.hpp"

#include <gtest/gtest.h>

#include <vector>

using App::FramePacer;
using namespace std::chrono_literals;

namespace {

// The waits asked for frames shown at these milliseconds after a start (each after the wait before it).
std::vector<double> Waits(int maxFps, const std::vector<double>& shownAt) {
    FramePacer pacer(maxFps);
    const FramePacer::Clock::time_point start{};
    std::vector<double> waits;
    for (double ms : shownAt) {
        auto wait = pacer.WaitAfterFrame(start + std::chrono::duration_cast<FramePacer::Clock::duration>(
                                                     std::chrono::duration<double, std::milli>(ms)));
        waits.push_back(std::chrono::duration<double, std::milli>(wait).count());
    }
    return waits;
}

} // namespace

TEST(FramePacer, FastFramesWaitForTheirSlotSoAtMostMaxFpsAreShown) {
    // 50 a second: a slot every 20 ms. Frames that take 5 ms wait out the other 15.
    std::vector<double> waits = Waits(50, {5, 10, 30, 50});
    ASSERT_EQ(waits.size(), 4u);
    EXPECT_EQ(waits[0], 0) << "the first frame sets the cadence: slots at 25, 45, 65";
    EXPECT_NEAR(waits[1], 15, 1e-6);
    EXPECT_NEAR(waits[2], 15, 1e-6);
    EXPECT_NEAR(waits[3], 15, 1e-6);
}

TEST(FramePacer, ALateFrameDoesNotWaitAndAFrameLateByMoreThanAPeriodStartsTheCadenceAfresh) {
    // Slots at 20, 40, ...: the frame shown at 30 is 10 ms late and keeps the cadence (next slot 40).
    std::vector<double> kept = Waits(50, {0, 30, 35});
    EXPECT_EQ(kept[1], 0);
    EXPECT_NEAR(kept[2], 5, 1e-6);
    // Shown at 100, 80 ms late: no burst of catching-up frames; the next slot is 20 ms on.
    std::vector<double> fresh = Waits(50, {0, 100, 105});
    EXPECT_EQ(fresh[1], 0);
    EXPECT_NEAR(fresh[2], 15, 1e-6);
}

TEST(FramePacer, NoCapNeverWaits) {
    for (double wait : Waits(0, {0, 0.1, 0.2, 0.3})) EXPECT_EQ(wait, 0);
}
