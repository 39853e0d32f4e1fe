/*
 * Runs an analytics controller in a small world and reads back the JSON lines it leaves in a data
 * folder. Run builds a new world on the same folder, so the count stored by one run is where the
 * next one starts, and the event file grows over the runs of a test. The first frame brings
 * level_start, and pausing the application brings level_finish. The controller is also reached
 * through a static instance that outlives a world, so the fixture clears it at the end.
 */
#include "game/level/AppController.hpp"

#include "engine/core/World.hpp"
#include "engine/platform/Application.hpp"
#include "tests/support/TempFolder.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

constexpr float kFrame = 0.02f;

// A level with an analytics controller, its data folder kept across runs.
struct AnalyticsFixture : ::testing::Test {
    TestSupport::TempFolder folder;
    std::unique_ptr<Engine::World> world;
    AppController* controller = nullptr;

    ~AnalyticsFixture() override {
        world.reset();
        AppController::instance.Reset();
    }
    // A new run of the game: a world on the same data folder, the level, its first frame.
    void Run() {
        // make_unique builds its object before the assignment lets go of the old one, so without
        // this reset two worlds would be alive at once.
        world.reset();
        world = std::make_unique<Engine::World>();
        world->System<Engine::Application>().SetDataFolder(folder.Path());
        world->CreateScene("Level");
        controller = &world->CreateGameObject("AppController").AddComponent<AppController>();
        // level_start is written during this frame, so a test that needs something in place before
        // the event builds its world by hand instead of calling Run.
        Frames(1);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) world->Step(kFrame);
    }
    void Pause(bool paused) { world->System<Engine::Application>().SetPaused(paused); }
    // Reads the whole file anew on each call, one event per line, oldest first. A line that is not
    // valid JSON makes parse throw and so fails the test.
    std::vector<Json> Events() const {
        std::istringstream lines(folder.Read("analytics.jsonl"));
        std::vector<Json> events;
        for (std::string line; std::getline(lines, line);) events.push_back(Json::parse(line));
        return events;
    }
    // The order is the one in the file, because ordered_json keeps keys as they were inserted;
    // plain nlohmann::json would sort them and hide a wrong order.
    static std::vector<std::string> Keys(const Json& parameters) {
        std::vector<std::string> keys;
        for (auto& [key, value] : parameters.items()) keys.push_back(key);
        return keys;
    }
};

} // namespace

TEST_F(AnalyticsFixture, TheFirstStartEverCountsOneAndReportsLevelStartWithItsKeysInOrder) {
    Run();
    EXPECT_EQ(AppController::instance.Get(), controller);
    EXPECT_EQ(controller->AllGame(), 1);
    EXPECT_EQ(world->System<Engine::Application>().Settings().GetInt("AllGame"), 1);
    EXPECT_NE(folder.Read("settings.json").find("\"AllGame\""), std::string::npos) << "the count is stored at once";

    std::vector<Json> events = Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["event"], "level_start");
    const Json& p = events[0]["params"];
    EXPECT_EQ(Keys(p), (std::vector<std::string>{"level_number", "level_name", "level_count", "level_diff",
                                                 "level_loop", "level_random", "level_type"}));
    EXPECT_EQ(p["level_number"], 1);
    EXPECT_TRUE(p["level_name"].is_number_integer()) << "the level's name is its number";
    EXPECT_EQ(p["level_count"], 1);
    EXPECT_EQ(p["level_diff"], "Normal");
    EXPECT_EQ(p["level_loop"], 1);
    EXPECT_EQ(p["level_random"], 0);
    EXPECT_EQ(p["level_type"], "Normal");
}

// Stands for a gate opened in an earlier run: it raises the level before its first frame.
class ReplayedGate : public Engine::Behaviour {
public:
    void Start() override { ++AppController::instance->level; }
};

// The gate is added after the controller, yet the event must hold its change: level 1 raised once
// gives 2, so the report has to wait for the gate's Start.
TEST_F(AnalyticsFixture, LevelStartReportsTheLevelThatTheGatesOfALoadedGameRaised) {
    world = std::make_unique<Engine::World>();
    world->System<Engine::Application>().SetDataFolder(folder.Path());
    world->CreateScene("Level");
    controller = &world->CreateGameObject("AppController").AddComponent<AppController>();
    world->CreateGameObject("Gate").AddComponent<ReplayedGate>();
    Frames(1);
    EXPECT_EQ(Events().at(0)["params"]["level_number"], 2);
}

// The event file is kept across runs, so the third run's event is at index 2. Replacing a world
// without a pause writes no level_finish in between.
TEST_F(AnalyticsFixture, TheThirdStartReportsLevelCountThree) {
    Run();
    Run();
    Run();
    std::vector<Json> events = Events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[2]["params"]["level_count"], 3);
    EXPECT_EQ(controller->AllGame(), 3);
}

TEST_F(AnalyticsFixture, APauseReportsLevelFinishWithEveryKeyInOrderAndTheProgressCutTo100) {
    Run();
    controller->level = 2;
    controller->procent = 130;
    controller->viewADSCount = 3;
    // 50 frames of 0.02 s make 1.0 s, and the frame inside Run adds another 0.02 s, which the
    // tolerance of 0.05 takes in.
    Frames(50);
    Pause(true);
    EXPECT_EQ(controller->procent, 100) << "the cut is written back";

    std::vector<Json> events = Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1]["event"], "level_finish");
    const Json& p = events[1]["params"];
    EXPECT_EQ(Keys(p),
              (std::vector<std::string>{"level_finish", "level_name", "level_count", "level_diff", "level_loop",
                                        "level_random", "level_type", "result", "time", "progress", "continue"}));
    EXPECT_EQ(p["level_finish"], 2);
    EXPECT_EQ(p["level_name"], 2);
    EXPECT_EQ(p["level_count"], 1);
    EXPECT_EQ(p["level_diff"], "Normal");
    EXPECT_EQ(p["level_loop"], 2);
    EXPECT_EQ(p["level_random"], 0);
    EXPECT_EQ(p["level_type"], "Normal");
    EXPECT_EQ(p["result"], "Win");
    EXPECT_TRUE(p["time"].is_number_float());
    EXPECT_NEAR(p["time"].get<float>(), 1.0f, 0.05f);
    EXPECT_EQ(p["progress"], 100);
    EXPECT_EQ(p["continue"], 3);
}

TEST_F(AnalyticsFixture, EveryPauseReportsWithTheLaterTimeAndNoResumeReports) {
    Run();
    Frames(1); // the start-up resume
    ASSERT_EQ(Events().size(), 1u);
    Pause(true);
    Pause(false);
    EXPECT_EQ(Events().size(), 2u) << "the resume reports nothing";
    // 25 frames of 0.02 s are the 0.5 s expected between the two reports: the clock goes on after
    // a pause instead of starting again.
    Frames(25);
    Pause(true);
    std::vector<Json> events = Events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[2]["event"], "level_finish");
    EXPECT_NEAR(events[2]["params"]["time"].get<float>() - events[1]["params"]["time"].get<float>(), 0.5f, 0.03f);
}

TEST_F(AnalyticsFixture, TimeInLevelCountsPhysicsStepsOfGameTimeAndAWholeSecondStaysAFloat) {
    Run();
    world->GetTime().SetTimeScale(3);
    Frames(50); // 50 frames of 0.06 s of game time: 150 physics steps
    // 50 times 0.06 s is 3.00 s, plus 0.02 s from the frame in Run at normal speed.
    EXPECT_NEAR(controller->TimeInLevel(), 3.02, 0.03);
    Pause(true);
    std::string text = folder.Read("analytics.jsonl");
    // Cuts out the last event from its opening brace on, which relies on "event" being the first
    // key of the object.
    Json finish = Json::parse(text.substr(text.rfind("{\"event\"")));
    // The parser reads 3 as an integer and 3.0 as a float, so this tests how the number was
    // written.
    EXPECT_TRUE(finish["params"]["time"].is_number_float());
}

TEST_F(AnalyticsFixture, APauseBeforeTheFirstFrameSendsNothingSoTheLevelStartsBeforeItFinishes) {
    world = std::make_unique<Engine::World>();
    world->System<Engine::Application>().SetDataFolder(folder.Path());
    world->CreateScene("Level");
    controller = &world->CreateGameObject("AppController").AddComponent<AppController>();
    Pause(true); // a page hidden while it loads
    EXPECT_TRUE(folder.Read("analytics.jsonl").empty()) << folder.Read("analytics.jsonl");
    Pause(false);
    Frames(1);
    Pause(true);
    std::vector<Json> events = Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["event"], "level_start");
    EXPECT_EQ(events[1]["event"], "level_finish");
    EXPECT_EQ(events[1]["params"]["level_count"], 1);
    EXPECT_EQ(events[1]["params"]["level_type"], "Normal");
}

TEST_F(AnalyticsFixture, TimeInLevelStaysExactToTheMillisecondAfterHoursOfPhysicsSteps) {
    Run();
    world->GetTime().SetTimeScale(3); // the developer's fast mode: more steps per frame, each as long
    const int hours = 8;
    // 8 * 3600 * 5 is 144000 frames, together 28800 s of game time. At 0.02 s a step that comes to
    // about 1440000 physics steps.
    for (int frame = 0; frame < hours * 3600 * 5; ++frame) world->Step(1.0f / 15); // 0.2 s of game time each
    const std::uint64_t steps = world->GetTime().PhysicsStepCount();
    // Asking for 49 steps a second instead of 50 leaves room for rounding, but a run that lost
    // steps in its long frames would stop here.
    ASSERT_GT(steps, std::uint64_t(hours) * 3600 * 49);
    EXPECT_EQ(std::llround(controller->TimeInLevel() * 1000), static_cast<long long>(steps) * 20);
    Pause(true);
    const Json time = Events().back()["params"]["time"];
    EXPECT_TRUE(time.is_number_float()) << time;
    // Read as a double, since a float near 28800 moves in steps of about 0.002 s and could not
    // hold the time to the millisecond.
    EXPECT_EQ(std::llround(time.get<double>() * 1000), static_cast<long long>(steps) * 20) << time;
}
