/*
 * Checks how a list of command line arguments becomes either a filled Options or a
 * CommandLineError, the two alternatives of the parser's result. Some tests pin the values that
 * flags set and the defaults that hold without them; the last pins the exact wording of each
 * refusal. No session is started: each case calls the parser by itself and looks at what it
 * returns.
 */
#include "app/CommandLine.hpp"

#include <gtest/gtest.h>

using App::CommandLineError;
using App::Options;
using App::ParseCommandLine;

// Mixes bare flags such as --headless and --autopilot with flags that take the next argument as
// their value, so a bare flag that swallowed its neighbour would show up here.
TEST(CommandLine, ReadsEveryFlagOfAHeadlessRun) {
    auto result = ParseCommandLine({"--headless",   "--data-dir", "/tmp/d",      "--scene",     "2",
                                    "--seconds",    "12.5",       "--seed",      "7",           "--input",
                                    "in.jsonl",     "--record",   "out.jsonl",   "--dump",      "state.json",
                                    "--frame-time", "0.02",       "--autopilot", "--audio-out", "mix.wav"});
    ASSERT_TRUE(std::holds_alternative<Options>(result));
    const Options& options = std::get<Options>(result);
    EXPECT_TRUE(options.headless);
    EXPECT_EQ(options.dataDir, "/tmp/d");
    // A whole number selects the scene by index and leaves the file name empty; the two are
    // alternatives.
    EXPECT_EQ(options.sceneIndex, 2);
    EXPECT_TRUE(options.sceneFile.empty());
    EXPECT_DOUBLE_EQ(*options.seconds, 12.5);
    EXPECT_EQ(options.seed, 7u);
    EXPECT_EQ(options.inputFile, "in.jsonl");
    EXPECT_EQ(options.recordFile, "out.jsonl");
    EXPECT_EQ(options.dumpFile, "state.json");
    EXPECT_EQ(options.audioOutFile, "mix.wav");
    EXPECT_FLOAT_EQ(options.frameTime, 0.02f);
    // Tells a given frame time from the default, which the value alone cannot do.
    EXPECT_TRUE(options.frameTimeGiven);
    EXPECT_TRUE(options.autopilot);
    EXPECT_FALSE(options.showFps);
}

TEST(CommandLine, TheAutopilotAndTheFrameTimeDisplayAreOffUnlessAsked) {
    // std::get throws when the result holds an error instead, so an unexpected refusal fails the
    // test here.
    const Options plain = std::get<Options>(ParseCommandLine({}));
    EXPECT_FALSE(plain.autopilot);
    EXPECT_FALSE(plain.showFps);
    const Options shown = std::get<Options>(ParseCommandLine({"--show-fps"}));
    EXPECT_TRUE(shown.showFps);
    EXPECT_FALSE(shown.autopilot);
}

TEST(CommandLine, TheWindowsFrameRateCapIs60UnlessTheFlagSetsItAnd0LiftsIt) {
    EXPECT_EQ(std::get<Options>(ParseCommandLine({})).maxFps, 60);
    EXPECT_EQ(std::get<Options>(ParseCommandLine({"--max-fps", "144"})).maxFps, 144);
    // The 0 is kept as it is in the options, so code that uses maxFps must treat it as no cap and
    // not divide by it.
    EXPECT_EQ(std::get<Options>(ParseCommandLine({"--max-fps", "0"})).maxFps, 0);
}

// The default of 1/60 is filled in even though no flag was given, so the flag has to be read
// before the value is taken for the user's wish.
TEST(CommandLine, WithoutAFrameTimeTheWindowKeepsTheWallClockAndHeadlessFramesAreASixtieth) {
    const Options plain = std::get<Options>(ParseCommandLine({}));
    EXPECT_FALSE(plain.frameTimeGiven);
    EXPECT_FLOAT_EQ(plain.frameTime, 1.0f / 60);
}

TEST(CommandLine, TheWindowIs1280By720UnlessTheFlagSizesIt) {
    struct Case {
        std::vector<std::string> arguments;
        int width, height;
    };
    // 64x8192 uses both limits at once, the smallest and the largest side allowed; 63 and 8193 are
    // among the refusals further down. The last row shows that headless runs accept a size too.
    const std::vector<Case> cases = {
        {{}, 1280, 720},
        {{"--window-size", "720x1280"}, 720, 1280},
        {{"--window-size", "64x8192"}, 64, 8192},
        {{"--headless", "--window-size", "1920x1080"}, 1920, 1080},
    };
    for (const Case& c : cases) {
        const Options options = std::get<Options>(ParseCommandLine(c.arguments));
        EXPECT_EQ(options.screenWidth, c.width);
        EXPECT_EQ(options.screenHeight, c.height);
    }
}

// The text starts with a letter, so it is taken as a path and the index stays unset. Text that
// starts like a number but is not a whole number from 0, such as 1x, is refused instead.
TEST(CommandLine, ASceneThatIsNotANumberIsAFile) {
    auto result = ParseCommandLine({"--scene", "tests/data/scenes/Tiny.json"});
    ASSERT_TRUE(std::holds_alternative<Options>(result));
    EXPECT_EQ(std::get<Options>(result).sceneFile, "tests/data/scenes/Tiny.json");
    EXPECT_FALSE(std::get<Options>(result).sceneIndex.has_value());
}

TEST(CommandLine, BadFlagsAreNamedInTheMessage) {
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    // Most rows sit just outside a rule: 1001 is one above the highest frame rate, 0 is the
    // excluded end of the frame time, and 99999999999 does not fit a 32-bit index. An empty value
    // is reported like a missing one.
    std::vector<Case> cases = {
        {{"--fly"}, "unknown flag --fly (see --help)"},
        {{"--seconds"}, "--seconds needs a value"},
        {{"--seconds", "-1"}, "--seconds -1: needs a number of seconds of 0 or more"},
        {{"--seconds", "ten"}, "--seconds ten: needs a number of seconds of 0 or more"},
        {{"--seed", "-3"}, "--seed -3: needs a whole number from 0 to 4294967295"},
        {{"--frame-time", "0"}, "--frame-time 0: needs a frame length in seconds above 0 and at most 1"},
        {{"--scene", "99999999999"},
         "--scene 99999999999: is not a build index (a whole number from 0; a scene file starting like a "
         "number is named ./99999999999)"},
        {{"--scene", "-1"},
         "--scene -1: is not a build index (a whole number from 0; a scene file starting like a number is "
         "named ./-1)"},
        {{"--scene", "1x"},
         "--scene 1x: is not a build index (a whole number from 0; a scene file starting like a number is "
         "named ./1x)"},
        {{"--data-dir", ""}, "--data-dir needs a value"},
        {{"--headless", "--screenshot", "a.png"}, "--screenshot needs window mode (drop --headless)"},
        {{"--max-fps", "-1"}, "--max-fps -1: needs a whole number of frames per second from 0 (no cap) to 1000"},
        {{"--max-fps", "30.5"}, "--max-fps 30.5: needs a whole number of frames per second from 0 (no cap) to 1000"},
        {{"--max-fps", "1001"}, "--max-fps 1001: needs a whole number of frames per second from 0 (no cap) to 1000"},
        {{"--window-size"}, "--window-size needs a value"},
    };
    // Every malformed or out-of-range size gets the same message.
    for (const char* size : {"1280", "1280x", "x720", "1280x720x3", "1280*720", "1280X720", "12.5x720", "-1280x720",
                             "63x720", "1280x8193", "0x0", "99999999999x720", " 1280x720"})
        cases.push_back({{"--window-size", size},
                         std::string("--window-size ") + size +
                             ": needs a width and a height in pixels as WIDTHxHEIGHT (e.g. 720x1280), each from 64 "
                             "to 8192"});
    // The ASSERT stops the test when bad input is accepted, since the std::get after it would
    // throw; a wrong message only fails its own row and lets the others run.
    for (const Case& c : cases) {
        auto result = ParseCommandLine(c.arguments);
        ASSERT_TRUE(std::holds_alternative<CommandLineError>(result)) << c.message;
        EXPECT_EQ(std::get<CommandLineError>(result).message, c.message);
    }
}
