/*
 * Tests that lines written through the log arrive in a capture and in a file. The static calls on
 * Log reach the sinks that are in place at that moment, so a capture or sink is set up first and
 * its contents are checked afterwards.
 */
#include "engine/core/Log.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

using Engine::Log;
using Engine::LogLevel;

namespace {

TEST(Log, CaptureReceivesEveryLineUnchangedWithItsLevel) {
    Engine::ScopedLogCapture capture;
    Log::Info("############# SAVE SYSTEM: LOAD");
    Log::Warning("State IK!");
    Log::Error("bad");
    auto lines = capture.Sink().Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, "############# SAVE SYSTEM: LOAD");
    EXPECT_EQ(lines[0].level, LogLevel::Info);
    EXPECT_EQ(lines[1].level, LogLevel::Warning);
    EXPECT_EQ(lines[2].level, LogLevel::Error);
    EXPECT_TRUE(capture.Contains("State IK!"));
    // Contains compares whole lines, so the mere beginning of one does not match.
    EXPECT_FALSE(capture.Contains("State"));
}

TEST(Log, FileSinkAppendsEachLineWithItsLevelPrefix) {
    auto path = std::filesystem::temp_directory_path() / ("log-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".log");
    // The sink appends, so a file left over from an earlier run would spoil the comparison.
    std::filesystem::remove(path);
    {
        Engine::ScopedLogCapture quiet; // keeps standard error clean
        auto sink = std::make_shared<Engine::FileSink>(path.string());
        ASSERT_TRUE(sink->IsOpen());
        Log::AddSink(sink);
        Log::Info("first");
        Log::Error("second");
        Log::RemoveSink(sink);
        Log::Info("not written");
    }
    {
        // A second sink on the same path must add to the two lines already there, not replace
        // them.
        Engine::FileSink again(path.string());
        again.Write(LogLevel::Warning, "third");
    }
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    // Info lines carry no prefix, while the other two levels do.
    EXPECT_EQ(text.str(), "first\nerror: second\nwarning: third\n");
    std::filesystem::remove(path);
}

TEST(Log, FileSinkOnAnUnwritablePathStaysClosedAndHarmless) {
    Engine::FileSink sink("/nonexistent-folder/game.log");
    EXPECT_FALSE(sink.IsOpen());
    sink.Write(LogLevel::Info, "dropped");
}

} // namespace
