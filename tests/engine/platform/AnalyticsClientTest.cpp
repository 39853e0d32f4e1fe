#include "engine/platform/AnalyticsClient.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Application.hpp"
#include "tests/support/TempFolder.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <limits>
#include <sstream>

using Engine::AnalyticsClient;
using Engine::AnalyticsParameters;

TEST(AnalyticsClient, AnEventIsOneCompactAsciiLineWithItsParametersInOrder) {
    struct Case {
        AnalyticsParameters parameters;
        const char* line;
    } cases[] = {
        {AnalyticsParameters{}, R"({"event":"e","parameters":{}})"},
        {AnalyticsParameters{}.Set("b", 1).Set("a", -2), R"({"event":"e","parameters":{"b":1,"a":-2}})"},
        {AnalyticsParameters{}.Set("time", 12.5f).Set("tiny", 0.1f), R"({"event":"e","parameters":{"time":12.5,"tiny":0.1}})"},
        {AnalyticsParameters{}.Set("nan", std::numeric_limits<float>::quiet_NaN()),
         R"({"event":"e","parameters":{"nan":null}})"},
        {AnalyticsParameters{}.Set("text", std::string("say \"h\u00e9\"\n")),
         R"({"event":"e","parameters":{"text":"say \"h\u00e9\"\n"}})"},
        {AnalyticsParameters{}.Set("k", 1).Set("j", 2).Set("k", std::string("x")),
         R"({"event":"e","parameters":{"k":"x","j":2}})"},
    };
    for (auto& c : cases) EXPECT_EQ(AnalyticsClient::Encode("e", c.parameters), c.line);
}

TEST(AnalyticsClient, ReportsWaitForTheSendAndThenAppendToTheFile) {
    TestSupport::TempFolder folder;
    Engine::World world;
    world.System<Engine::Application>().SetDataFolder(folder.Path());
    auto& analytics = world.System<AnalyticsClient>();

    analytics.Report("level_start", AnalyticsParameters{}.Set("level_number", 1));
    EXPECT_FALSE(folder.Has("analytics.jsonl"));
    ASSERT_TRUE(analytics.Send());
    analytics.Report("level_finish", AnalyticsParameters{}.Set("progress", 30));
    analytics.Report("level_finish", AnalyticsParameters{}.Set("progress", 40));
    ASSERT_TRUE(analytics.Send());
    EXPECT_TRUE(analytics.Buffer().empty());

    std::istringstream lines(folder.Read("analytics.jsonl"));
    std::vector<nlohmann::json> events;
    for (std::string line; std::getline(lines, line);) events.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0]["event"], "level_start");
    EXPECT_EQ(events[0]["parameters"]["level_number"], 1);
    EXPECT_EQ(events[2]["parameters"]["progress"], 40);
    EXPECT_EQ(folder.Read("analytics.jsonl").back(), '\n');
}

TEST(AnalyticsClient, ALineCutByACrashIsNotJoinedToTheNextEvent) {
    TestSupport::TempFolder folder;
    folder.Write("analytics.jsonl", "{\"event\":\"a\",\"param");
    Engine::World world;
    world.System<Engine::Application>().SetDataFolder(folder.Path());
    auto& analytics = world.System<AnalyticsClient>();
    analytics.Report("b", {});
    ASSERT_TRUE(analytics.Send());
    EXPECT_EQ(folder.Read("analytics.jsonl"), "{\"event\":\"a\",\"param\n{\"event\":\"b\",\"parameters\":{}}\n");
}

TEST(AnalyticsClient, AFailedSendKeepsTheEventsForTheNextSend) {
    TestSupport::TempFolder folder;
    Engine::World world;
    world.System<Engine::Application>().SetDataFolder(folder.Path());
    auto& analytics = world.System<AnalyticsClient>();
    std::filesystem::create_directory(folder / "analytics.jsonl.tmp");
    analytics.Report("level_start", {});
    {
        Engine::ScopedLogCapture log;
        EXPECT_FALSE(analytics.Send());
    }
    EXPECT_FALSE(analytics.Buffer().empty());
    std::filesystem::remove(folder / "analytics.jsonl.tmp");
    ASSERT_TRUE(analytics.Send());
    EXPECT_EQ(folder.Read("analytics.jsonl"), "{\"event\":\"level_start\",\"parameters\":{}}\n");
}
