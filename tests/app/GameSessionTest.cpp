/*
 * Runs whole game sessions inside the test process and checks what they leave behind: save and
 * settings files, log lines, clocks, a recording, or an error at the start. A test builds options
 * for a temporary folder, wraps them in a SessionRun, and calls Start, where an empty result means
 * success. Most tests that get past the start then let RunHeadless drive the frames. The save
 * system keeps static state, so it is reset before each session is built.
 */
#include "app/GameSession.hpp"
#include "app/HeadlessRunner.hpp"
#include "engine/base/Log.hpp"
#include "engine/platform/Screen.hpp"
#include "game/persistence/SaveManager.hpp"
#include "tests/support/TempFolder.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

const std::string kSaveRunScene = std::string(GAME_TEST_DATA_DIR) + "/scenes/SaveRun.json";

// A file that cannot be opened gives an empty string, so a missing log or dump shows as a failed
// search in the calling test.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Each run is a fresh process as far as the save system's statics go.
struct FreshProcess {
    FreshProcess() { Game::SaveLoadSystem::SaveManager::ResetProcessState(); }
};
// The order of construction carries the meaning. The base resets the save system first, then the
// log capture begins, and the session comes last, so whatever it logs while being built, run and
// destroyed is captured.
struct SessionRun : FreshProcess {
    explicit SessionRun(App::Options options) : session(std::move(options)) {}
    Engine::ScopedLogCapture log;
    App::GameSession session;
};

App::Options HeadlessOptions(const TestSupport::TempFolder& folder) {
    App::Options options;
    options.headless = true;
    options.dataDir = folder.Path().string();
    options.sceneFile = kSaveRunScene;
    // Gives the run an end of its own. A test that wants its timeline to end the run has to clear
    // this.
    options.seconds = 0.5;
    return options;
}

} // namespace

TEST(GameSession, AHeadlessRunSavesAtItsEndAndTheNextStartLoadsTheFile) {
    TestSupport::TempFolder folder;
    {
        // The inner block destroys the first session before the files are checked and before the
        // second one starts on the same folder.
        SessionRun run(HeadlessOptions(folder));
        ASSERT_FALSE(run.session.Start().has_value());
        EXPECT_EQ(App::RunHeadless(run.session), App::kExitSuccess);
        EXPECT_TRUE(run.log.Contains("############# SAVE SYSTEM: NEW GAME"));
    }
    EXPECT_TRUE(std::filesystem::exists(folder / "save.data"));
    EXPECT_TRUE(std::filesystem::exists(folder / "settings.json"));
    EXPECT_NE(ReadFile(folder / "game.log").find("############# SAVE SYSTEM: PROCESSING SAVING"), std::string::npos);
    {
        // The same folder with the static state reset, so what this start knows about the first
        // run can only come from the files.
        SessionRun run(HeadlessOptions(folder));
        ASSERT_FALSE(run.session.Start().has_value());
        EXPECT_TRUE(run.log.Contains("############# SAVE SYSTEM: LOAD SAVE FILE"));
    }
}

TEST(GameSession, TheTimelineDrivesTheRunAndTheRecordingRepeatsIt) {
    TestSupport::TempFolder folder;
    folder.Write("in.jsonl", "{\"t\":0,\"type\":\"key_down\",\"key\":\"W\"}\n"
                             "{\"t\":0.1,\"type\":\"pause\"}\n"
                             "{\"t\":0.2,\"type\":\"quit\"}\n");
    App::Options options = HeadlessOptions(folder);
    // Without a length, the quit event at 0.2 s is what ends the run.
    options.seconds.reset();
    options.inputFile = (folder / "in.jsonl").string();
    options.recordFile = (folder / "out.jsonl").string();
    options.dumpFile = (folder / "dump.json").string();
    SessionRun run(options);
    ASSERT_FALSE(run.session.Start().has_value());
    EXPECT_EQ(App::RunHeadless(run.session), App::kExitSuccess);
    // Events take effect on frame boundaries, so both clocks may be off by one frame of 1/60 s.
    // The session reaches the quit at 0.2 s, while game time stands still from the pause at 0.1 s.
    EXPECT_NEAR(run.session.Clock(), 0.2, 1.0 / 60 + 1e-6);
    EXPECT_NEAR(run.session.GetWorld().GetTime().Now(), 0.1, 1.0 / 60 + 1e-6) << "the pause stopped game time";

    auto recorded = App::InputTimeline::Load(options.recordFile);
    ASSERT_TRUE(std::holds_alternative<App::InputTimeline>(recorded));
    const auto& events = std::get<App::InputTimeline>(recorded).Events();
    // The pause and the quit have to be recorded along with the key, or the recording would not
    // repeat the run. The size is asserted before the events are indexed.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].type, App::TimelineEventType::KeyDown);
    EXPECT_EQ(events[2].type, App::TimelineEventType::Quit);
    EXPECT_NE(ReadFile(options.dumpFile).find("\"SaveableExample\""), std::string::npos);
}

TEST(GameSession, TheTimelineAndSecondsCountTheSessionsClockWhichRunsOnThroughAPause) {
    TestSupport::TempFolder folder;
    folder.Write("in.jsonl", "{\"t\":0.1,\"type\":\"pause\"}\n"
                             "{\"t\":4.1,\"type\":\"resume\"}\n");
    App::Options options = HeadlessOptions(folder);
    // The session's clock runs for 4.5 s, of which the time from 0.1 to 4.1 is paused. That leaves
    // 0.1 + 0.4 = 0.5 s of game time.
    options.seconds = 4.5;
    options.inputFile = (folder / "in.jsonl").string();
    SessionRun run(options);
    ASSERT_FALSE(run.session.Start().has_value());
    EXPECT_EQ(App::RunHeadless(run.session), App::kExitSuccess);
    EXPECT_NEAR(run.session.Clock(), 4.5, 1.0 / 60 + 1e-6);
    // Two frames of tolerance, because the pause and the resume can each land up to a frame late.
    EXPECT_NEAR(run.session.GetWorld().GetTime().Now(), 0.5, 2.0 / 60 + 1e-6) << "4 s of pause are no game time";
}

TEST(GameSession, AHeadlessRunPretendsTheScreenThatTheWindowSizeNames) {
    struct Case {
        int width, height;
    };
    // The second size swaps the numbers of the first, so a mix-up of width and height or a fixed
    // default fails at least one case.
    for (Case c : {Case{1280, 720}, Case{720, 1280}}) {
        TestSupport::TempFolder folder;
        App::Options options = HeadlessOptions(folder);
        options.screenWidth = c.width;
        options.screenHeight = c.height;
        SessionRun run(options);
        ASSERT_FALSE(run.session.Start().has_value());
        const auto& screen = run.session.GetWorld().System<Engine::Screen>();
        EXPECT_EQ(screen.Width(), c.width);
        EXPECT_EQ(screen.Height(), c.height);
    }
}

TEST(GameSession, BadDataStopsTheStartWithTheLoadersMessage) {
    TestSupport::TempFolder folder;
    folder.Write("Broken.json", "{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"NoSuchThing\"}]}]}");
    folder.Write("bad.jsonl", "{\"t\":1,\"type\":\"dance\"}\n");
    struct Case {
        std::string sceneFile;
        std::string inputFile;
        std::string messagePart;
    };
    // Each row breaks one thing: a component type, the path of the scene, or an event type. The
    // last row uses the good scene, so its error has to come from the timeline.
    const std::vector<Case> cases = {
        {(folder / "Broken.json").string(), "", "NoSuchThing"},
        {(folder / "Missing.json").string(), "", "Missing.json"},
        {kSaveRunScene, (folder / "bad.jsonl").string(), "bad.jsonl:1: unknown event type \"dance\""},
    };
    for (const Case& c : cases) {
        App::Options options = HeadlessOptions(folder);
        options.sceneFile = c.sceneFile;
        options.inputFile = c.inputFile;
        SessionRun run(options);
        auto error = run.session.Start();
        // Stops the test before an empty error is dereferenced below.
        ASSERT_TRUE(error.has_value()) << c.messagePart;
        EXPECT_EQ(error->exitCode, App::kExitBadData);
        EXPECT_NE(error->message.find(c.messagePart), std::string::npos) << error->message;
    }
}
