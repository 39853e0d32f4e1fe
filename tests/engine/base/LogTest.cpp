/*
 * Runs messages through the shared Log into two kinds of sink: a ScopedLogCapture that gathers
 * lines with their levels in memory, and a FileSink that writes them to disk. RepeatFolding is
 * tried on its own first and then through a FileSink, to show that the file gets folded lines
 * while the capture gets them whole. Sinks join and leave the Log while it runs, so a test that
 * adds one also removes it. Tests that write real files keep them under the temporary folder,
 * clear leftovers before they start and delete their files at the end.
 */
#include "engine/base/Log.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/stat.h>

using Engine::Log;
using Engine::LogLevel;

namespace {

TEST(Log, CaptureReceivesEveryLineUnchangedWithItsLevel) {
    Engine::ScopedLogCapture capture;
    Log::Info("############# SAVE SYSTEM: LOAD");
    Log::Warning("State IK!");
    Log::Error("bad");
    auto lines = capture.Sink().Lines();
    // Stops the test on a wrong count, since the lines below index into the list.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, "############# SAVE SYSTEM: LOAD");
    EXPECT_EQ(lines[0].level, LogLevel::Info);
    EXPECT_EQ(lines[1].level, LogLevel::Warning);
    EXPECT_EQ(lines[2].level, LogLevel::Error);
    EXPECT_TRUE(capture.Contains("State IK!"));
    // Contains compares whole lines: "State" is only the start of "State IK!", so it must not
    // match.
    EXPECT_FALSE(capture.Contains("State"));
}

TEST(Log, FileSinkAppendsEachLineWithItsLevelPrefix) {
    auto path = std::filesystem::temp_directory_path() /
                ("log-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".log");
    // The sink appends and the name can repeat from run to run, so a leftover file would put old
    // lines in front of the expected text.
    std::filesystem::remove(path);
    {
        Engine::ScopedLogCapture quiet; // keeps standard error clean
        auto sink = std::make_shared<Engine::FileSink>(path.string());
        ASSERT_TRUE(sink->IsOpen());
        Log::AddSink(sink);
        Log::Info("first");
        Log::Error("second");
        Log::RemoveSink(sink);
        // The sink object is still alive here, so this line stays out of the file only because the
        // Log no longer knows the sink.
        Log::Info("not written");
    }
    {
        // Opens the same path a second time. The two earlier lines must survive, which shows that
        // opening appends and does not truncate.
        Engine::FileSink again(path.string());
        again.Write(LogLevel::Warning, "third");
    }
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    // Info lines carry no prefix, while warnings and errors name their level.
    EXPECT_EQ(text.str(), "first\nerror: second\nwarning: third\n");
    std::filesystem::remove(path);
}

TEST(Log, ARepeatedWarningOrErrorIsFoldedIntoCountsAtPowersOfTwo) {
    // Fold returns the text to write, or an empty string when the repeat is to be held back.
    Engine::RepeatFolding folding;
    std::vector<std::string> written;
    for (int i = 0; i < 1000; ++i) {
        // A braced list is evaluated from left to right, so the error is folded first in each
        // round and its plain text ends up as written[0].
        for (std::string text : {folding.Fold(LogLevel::Error, "disk full"), folding.Fold(LogLevel::Info, "saving"),
                                 folding.Fold(LogLevel::Warning, "slow")})
            if (!text.empty()) written.push_back(text);
    }
    EXPECT_EQ(std::count(written.begin(), written.end(), "saving"), 1000) << "info lines are never folded";
    EXPECT_EQ(written[0], "error: disk full");
    EXPECT_EQ(std::count(written.begin(), written.end(), "error: disk full (512 times so far)"), 1);
    // Over 1000 repeats a line comes out at counts 1, 2, 4 and so on up to 512, which makes ten.
    // The next would be 1024.
    EXPECT_EQ(std::count_if(written.begin(), written.end(), [](auto& t) { return t.starts_with("error: "); }), 10);
    EXPECT_EQ(std::count_if(written.begin(), written.end(), [](auto& t) { return t.starts_with("warning: "); }), 10);
}

TEST(Log, ARecurringInfoLineIsFoldedLikeARepeatedWarningInTheSinksForPeopleOnly) {
    auto path = std::filesystem::temp_directory_path() /
                ("log-recurring-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".log");
    std::filesystem::remove(path);
    {
        Engine::ScopedLogCapture capture;
        auto sink = std::make_shared<Engine::FileSink>(path.string());
        Log::AddSink(sink);
        // The two texts alternate, so the recurring line must be counted even though its repeats
        // are never next to each other.
        for (int i = 0; i < 20; ++i) {
            Log::Recurring("ChooseOff");
            Log::Info("cash: +40 from a chest");
        }
        Log::RemoveSink(sink);
        auto texts = capture.Texts();
        EXPECT_EQ(std::count(texts.begin(), texts.end(), "ChooseOff"), 20) << "a capture gets every line as it is";
    }
    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    std::filesystem::remove(path);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "cash: +40 from a chest"), 20) << "other info lines all pass";
    std::vector<std::string> folded;
    std::copy_if(lines.begin(), lines.end(), std::back_inserter(folded),
                 [](const std::string& line) { return line.starts_with("ChooseOff"); });
    // Twenty repeats pass the powers 1, 2, 4, 8 and 16, which gives five lines. The first has no
    // count, and 32 is not reached.
    EXPECT_EQ(folded, (std::vector<std::string>{"ChooseOff", "ChooseOff (2 times so far)", "ChooseOff (4 times so far)",
                                                "ChooseOff (8 times so far)", "ChooseOff (16 times so far)"}));
}

TEST(Log, FileSinkNeverFollowsALinkNorWaitsOnAFifo) {
    auto folder = std::filesystem::temp_directory_path() /
                  ("log-hostile-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "victim") << "the player's own\n";
    std::filesystem::create_symlink(folder / "victim", folder / "linked.log");
    // Opening a FIFO for writing normally waits until something reads from it. A sink that simply
    // opened this path would hang the test.
    ASSERT_EQ(::mkfifo((folder / "fifo.log").c_str(), 0600), 0);
    struct Case {
        const char* name;
        const char* said;
    } cases[] = {{"linked.log", "is a symbolic link"}, {"fifo.log", "is not a regular file"}};
    for (auto& c : cases) {
        Engine::FileSink sink((folder / c.name).string());
        EXPECT_FALSE(sink.IsOpen()) << c.name;
        EXPECT_EQ(sink.Error(), c.said) << c.name;
        // A closed sink must drop the line. Had the link been followed, this text would show up in
        // the victim file read below.
        sink.Write(LogLevel::Error, "dropped");
    }
    std::ifstream victim(folder / "victim");
    std::stringstream text;
    text << victim.rdbuf();
    EXPECT_EQ(text.str(), "the player's own\n");
    std::filesystem::remove_all(folder);
}

TEST(Log, AFileSinkWithALimitKeepsTheCurrentAndOnePreviousFileEachAboutThatSize) {
    auto folder = std::filesystem::temp_directory_path() /
                  ("log-rotate-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "game.log").string();
    std::ofstream(path) << std::string(5000, 'x') << "\n"; // left by earlier runs, past the limit
    // Each session writes 10 lines of 17 bytes and 90 of 18, newlines included: 1790 bytes in all.
    // That is past the limit of 1000, so files must change over in the middle of a session as well
    // as at the start.
    for (int session = 0; session < 3; ++session) {
        Engine::FileSink sink(path, 1000);
        for (int i = 0; i < 100; ++i)
            sink.Write(LogLevel::Info, "session " + std::to_string(session) + " line " + std::to_string(i));
    }
    EXPECT_LE(std::filesystem::file_size(path), 1000u);
    EXPECT_LE(std::filesystem::file_size(path + ".1"), 1000u);
    // Two entries means the current file and the one ending in ".1", with no older ones piling up
    // over the sessions.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 2);
    std::ifstream current(path);
    // Keeps the last line read, to prove that the newest output is in the current file and not in
    // the previous one.
    std::string last, line;
    while (std::getline(current, line)) last = line;
    EXPECT_EQ(last, "session 2 line 99");
    std::filesystem::remove_all(folder);
}

TEST(Log, FileSinkOnAnUnwritablePathStaysClosedAndHarmless) {
    // The parent folder does not exist, so the open fails. The write that follows must then do
    // nothing and not crash.
    Engine::FileSink sink("/nonexistent-folder/game.log");
    EXPECT_FALSE(sink.IsOpen());
    sink.Write(LogLevel::Info, "dropped");
}

} // namespace
