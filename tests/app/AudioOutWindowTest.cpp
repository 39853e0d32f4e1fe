// --audio-out in the game's window: with a given frame time the window's run
// plays exactly the mix of the headless run of the same input, with or
// without a sound device (which it names, or says it runs silent, in one line). Needs a
// display (the suite runs under xvfb-run); skips only where none opens.
#include "tests/app/DisplayProbe.hpp"
#include "tests/app/GameProcess.hpp"
#include "tests/support/TempFolder.hpp"
#include "tests/support/WavFile.hpp"

#include <gtest/gtest.h>

#include <algorithm>

TEST(AudioOutWindow, AWindowRunWithAGivenFrameTimeWritesTheMixOfTheHeadlessRun) {
    std::string why;
    if (!TestSupport::DisplayOpens(why)) GTEST_SKIP() << "no display: " << why;
    TestSupport::TempFolder folder;
    // A walk: footsteps over the camp's music.
    folder.Write("walk.jsonl", "{\"t\":0.2,\"type\":\"pointer_down\",\"x\":640,\"y\":300}\n"
                               "{\"t\":0.25,\"type\":\"pointer_move\",\"x\":640,\"y\":420}\n"
                               "{\"t\":1.6,\"type\":\"pointer_up\",\"x\":640,\"y\":420}\n");
    auto mixOf = [&](const std::string& name, std::vector<std::string> mode) {
        std::vector<std::string> arguments = {"--seconds",    "2",
                                              "--frame-time", "0.0166667",
                                              "--data-dir",   (folder / name).string(),
                                              "--input",      (folder / "walk.jsonl").string(),
                                              "--audio-out",  (folder / (name + ".wav")).string()};
        arguments.insert(arguments.end(), mode.begin(), mode.end());
        TestSupport::GameRun run = TestSupport::RunGame(arguments);
        EXPECT_EQ(run.exitStatus, 0) << name << ": " << run.errorOutput;
        if (name == "window") {
            // The device, or that there is none (a server, CI): one line either way, and the run goes on.
            std::size_t said = 0;
            for (std::size_t at = run.errorOutput.find("sound: "); at != std::string::npos;
                 at = run.errorOutput.find("sound: ", at + 1))
                ++said;
            EXPECT_EQ(said, 1u) << run.errorOutput;
        }
        return TestSupport::ReadWav(folder / (name + ".wav"));
    };
    const std::vector<std::int16_t> windowed = mixOf("window", {"--max-fps", "0"});
    const std::vector<std::int16_t> headless = mixOf("headless", {"--headless"});
    EXPECT_EQ(headless.size(), 2u * 44100u);
    EXPECT_TRUE(std::any_of(headless.begin(), headless.end(), [](std::int16_t s) { return std::abs(s) > 1000; }))
        << "the run was silent";
    EXPECT_TRUE(windowed == headless) << "the window's mix differs from the headless run's";
}
