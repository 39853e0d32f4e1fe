/*
 * Runs the demo world for a fixed game time and checks its report, its printed text, and that the
 * seed alone decides the run.
 */
#include "examples/DemoWorld.hpp"

#include <gtest/gtest.h>

#include <sstream>

namespace {

TEST(DemoWorld, RunsForTheGivenGameTimeAndSaysWhatItDid) {
    std::ostringstream out;
    Examples::DemoReport report = Examples::RunDemoWorld({.seconds = 8, .seed = 1, .frameTime = 1.0f / 60}, out);
    // 8 s at 60 frames a second make 480 frames, while the 400 physics steps mean 50 a second,
    // independent of the frame rate.
    EXPECT_EQ(report.frames, 480u);
    EXPECT_EQ(report.physicsSteps, 400u);
    EXPECT_EQ(report.objects, 15u) << "the camp, the windmill, the reporter and 12 pooled walkers";
    // A walker is lent every half second from 0.5 s on while one is free, and goes back after its walks.
    EXPECT_GE(report.lent, 12);
    EXPECT_LE(report.lent, 15);
    EXPECT_GT(report.returned, 0);
    EXPECT_GT(report.routinesFinished, 0);
    EXPECT_GT(report.routinesWaiting, 0u);
    std::string text = out.str();
    EXPECT_NE(text.find("t=1 s: frame 60, physics step 50, walkers out 1 of 12"), std::string::npos) << text;
    EXPECT_NE(text.find("t=8 s: frame 480"), std::string::npos) << text;
    EXPECT_NE(text.find("8.0 s of game time in 480 frames and 400 physics steps"), std::string::npos) << text;
}

TEST(DemoWorld, SameSeedGivesTheSameRunAndAnotherSeedAnother) {
    // Returns all the printed text, so two runs count as equal only if every line agrees.
    auto run = [](std::uint32_t seed) {
        std::ostringstream out;
        Examples::RunDemoWorld({.seconds = 6, .seed = seed, .frameTime = 1.0f / 30}, out);
        return out.str();
    };
    EXPECT_EQ(run(5), run(5));
    EXPECT_NE(run(5), run(6));
}

} // namespace
