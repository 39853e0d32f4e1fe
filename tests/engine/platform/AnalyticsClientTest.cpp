/*
 * Checks how analytics events are encoded, buffered and written as lines of JSON to
 * analytics.jsonl. Report only fills a buffer; Send appends it to the file in the data folder and
 * empties it on success, or keeps it on failure. The first Send of a World also repairs what an
 * earlier run left in the file, so a new World stands for a new run of the program. The data
 * folder is set before the first Send.
 */
#include "engine/platform/AnalyticsClient.hpp"

#include "engine/base/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Application.hpp"
#include "tests/support/TempFolder.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <limits>
#include <sys/stat.h>
#include <sstream>

using Engine::AnalyticsClient;
using Engine::AnalyticsParameters;

namespace {
// Searches for a part of a line, so the tests do not depend on the full wording of a message.
bool Logged(const Engine::ScopedLogCapture& log, std::string_view part) {
    for (const std::string& line : log.Texts())
        if (line.find(part) != std::string::npos) return true;
    return false;
}
} // namespace

// Parameters keep the order in which they were set, and setting a key again replaces its value in
// its old place: k, j, k gives k first, holding "x". A whole float keeps its ".0", so 3.0f differs
// from the integer 3, and NaN becomes null because JSON has no number for it.
TEST(AnalyticsClient, AnEventIsOneCompactAsciiLineWithItsParametersInOrder) {
    struct Case {
        AnalyticsParameters parameters;
        const char* line;
    } cases[] = {
        {AnalyticsParameters{}, R"({"event":"e","params":{}})"},
        {AnalyticsParameters{}.Set("b", 1).Set("a", -2), R"({"event":"e","params":{"b":1,"a":-2}})"},
        {AnalyticsParameters{}.Set("time", 12.5f).Set("tiny", 0.1f),
         R"({"event":"e","params":{"time":12.5,"tiny":0.1}})"},
        {AnalyticsParameters{}.Set("whole", 3.0f).Set("zero", 0.0f).Set("huge", 1e20f).Set("count", 3),
         R"({"event":"e","params":{"whole":3.0,"zero":0.0,"huge":1e+20,"count":3}})"},
        {AnalyticsParameters{}.Set("nan", std::numeric_limits<float>::quiet_NaN()),
         R"({"event":"e","params":{"nan":null}})"},
        {AnalyticsParameters{}.Set("text", std::string("say \"h\u00e9\"\n")),
         R"({"event":"e","params":{"text":"say \"h\u00e9\"\n"}})"},
        {AnalyticsParameters{}.Set("k", 1).Set("j", 2).Set("k", std::string("x")),
         R"({"event":"e","params":{"k":"x","j":2}})"},
    };
    for (auto& c : cases) EXPECT_EQ(AnalyticsClient::Encode("e", c.parameters), c.line);
}

TEST(AnalyticsClient, ReportsWaitForTheSendAndThenAppendToTheFile) {
    TestSupport::TempFolder folder;
    Engine::World world;
    world.System<Engine::Application>().SetDataFolder(folder.Path());
    auto& analytics = world.System<AnalyticsClient>();

    analytics.Report("level_start", AnalyticsParameters{}.Set("level_number", 1));
    // Reporting alone must not touch the disk.
    EXPECT_FALSE(folder.Has("analytics.jsonl"));
    ASSERT_TRUE(analytics.Send());
    analytics.Report("level_finish", AnalyticsParameters{}.Set("progress", 30));
    analytics.Report("level_finish", AnalyticsParameters{}.Set("progress", 40));
    ASSERT_TRUE(analytics.Send());
    // A successful send empties the buffer; otherwise the next one would write the same events
    // again.
    EXPECT_TRUE(analytics.Buffer().empty());

    // Parses line by line, as a reader of the file would; a line that is not whole JSON makes
    // parse throw and fails the test.
    std::istringstream lines(folder.Read("analytics.jsonl"));
    std::vector<nlohmann::json> events;
    for (std::string line; std::getline(lines, line);) events.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0]["event"], "level_start");
    EXPECT_EQ(events[0]["params"]["level_number"], 1);
    EXPECT_EQ(events[2]["params"]["progress"], 40);
    // The closing line end matters because the next append starts right behind it.
    EXPECT_EQ(folder.Read("analytics.jsonl").back(), '\n');
}

// The inode number identifies the file itself, not its name. Writing a new file and renaming it
// over the old one would leave the right text but another inode.
TEST(AnalyticsClient, SendsAppendToTheSameFileInsteadOfReplacingIt) {
    TestSupport::TempFolder folder;
    Engine::World world;
    world.System<Engine::Application>().SetDataFolder(folder.Path());
    auto& analytics = world.System<AnalyticsClient>();
    analytics.Report("a", {});
    ASSERT_TRUE(analytics.Send());
    struct stat first {
    }, second{};
    ASSERT_EQ(::stat((folder / "analytics.jsonl").c_str(), &first), 0);
    analytics.Report("b", {});
    ASSERT_TRUE(analytics.Send());
    ASSERT_EQ(::stat((folder / "analytics.jsonl").c_str(), &second), 0);
    EXPECT_EQ(first.st_ino, second.st_ino) << "a replaced file would be a new one";
    EXPECT_EQ(folder.Read("analytics.jsonl"), "{\"event\":\"a\",\"params\":{}}\n{\"event\":\"b\",\"params\":{}}\n");
}

// Each row gives the file as an earlier run left it and as it must be after one send. Lines that
// do not parse are dropped with a warning. A whole line that merely lacks its line end is kept and
// completed, and nothing is logged for it.
TEST(AnalyticsClient, TheFirstSendOfARunDropsLinesTornByACrashSoEveryLineParses) {
    struct Case {
        const char* what;
        const char* before;
        const char* after; // the file after one send of event "b"
        bool warned;
    } cases[] = {
        {"a torn last line", "{\"event\":\"a\",\"params\":{}}\n{\"event\":\"a\",\"par",
         "{\"event\":\"a\",\"params\":{}}\n{\"event\":\"b\",\"params\":{}}\n", true},
        {"an old file's cut line in the middle", "{\"event\":\"a\",\"param\n{\"event\":\"c\",\"params\":{}}\n",
         "{\"event\":\"c\",\"params\":{}}\n{\"event\":\"b\",\"params\":{}}\n", true},
        {"a whole line cut just before its line end", "{\"event\":\"a\",\"params\":{}}",
         "{\"event\":\"a\",\"params\":{}}\n{\"event\":\"b\",\"params\":{}}\n", false},
        {"a sound file", "{\"event\":\"a\",\"params\":{}}\n",
         "{\"event\":\"a\",\"params\":{}}\n{\"event\":\"b\",\"params\":{}}\n", false},
    };
    for (const Case& c : cases) {
        TestSupport::TempFolder folder;
        folder.Write("analytics.jsonl", c.before);
        // A new World per row makes the Send below the first of its run, the one that repairs the
        // file.
        Engine::World world;
        world.System<Engine::Application>().SetDataFolder(folder.Path());
        auto& analytics = world.System<AnalyticsClient>();
        Engine::ScopedLogCapture log;
        analytics.Report("b", {});
        ASSERT_TRUE(analytics.Send()) << c.what;
        EXPECT_EQ(folder.Read("analytics.jsonl"), c.after) << c.what;
        EXPECT_EQ(Logged(log, "dropped 1 damaged line(s)"), c.warned) << c.what;

        // Later sends of the run only append: a torn line written now would stay until the next run.
        folder.Write("analytics.jsonl", folder.Read("analytics.jsonl") + "{\"cut");
        analytics.Report("d", {});
        ASSERT_TRUE(analytics.Send());
        // The new event is glued to the torn text, which proves that the second send did not look
        // at the old content again.
        EXPECT_NE(folder.Read("analytics.jsonl").find("{\"cut{\"event\":\"d\""), std::string::npos) << c.what;
    }
}

TEST(AnalyticsClient, AFailedSendKeepsTheEventsForTheNextSend) {
    TestSupport::TempFolder folder;
    Engine::World world;
    world.System<Engine::Application>().SetDataFolder(folder.Path());
    auto& analytics = world.System<AnalyticsClient>();
    std::filesystem::create_directory(folder / "analytics.jsonl"); // nothing can be appended to a folder
    analytics.Report("level_start", {});
    {
        // Captures the log in a block of its own around the one send that should fail.
        Engine::ScopedLogCapture log;
        EXPECT_FALSE(analytics.Send());
        EXPECT_TRUE(Logged(log, "keeping the events for the next send"));
    }
    EXPECT_FALSE(analytics.Buffer().empty());
    // With the folder out of the way the same path can be created as a file, and the retry needs
    // no new Report.
    std::filesystem::remove(folder / "analytics.jsonl");
    ASSERT_TRUE(analytics.Send());
    // The event arrives exactly once: the failed attempt neither lost nor doubled it.
    EXPECT_EQ(folder.Read("analytics.jsonl"), "{\"event\":\"level_start\",\"params\":{}}\n");
}
