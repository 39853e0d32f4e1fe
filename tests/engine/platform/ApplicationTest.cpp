/*
 * Checks the application's start hooks, its pause messages and its data folder. Start runs the
 * hooks and leaves one resume pending, OnApplicationPause(false), which goes out at the end of the
 * next World::Step; later changes through SetPaused arrive without waiting for a step. The fixture
 * places four recorders, of which the active and the persistent one should hear, and the disabled
 * and the inactive one should not.
 */
#include "engine/platform/Application.hpp"

#include "engine/core/World.hpp"
#include "tests/support/TempFolder.hpp"

#include <gtest/gtest.h>

namespace {

class PauseRecorder : public Engine::Behaviour {
public:
    // Keeps each value in order, so a repeated message shows up and not just the last state.
    std::vector<bool> notifications;
    void OnApplicationPause(bool paused) override { notifications.push_back(paused); }
};

struct ApplicationFixture : ::testing::Test {
    Engine::World world;
    Engine::Application& app = world.System<Engine::Application>();
    PauseRecorder* active = nullptr;
    PauseRecorder* disabled = nullptr;
    PauseRecorder* inactive = nullptr;
    PauseRecorder* persistent = nullptr;

    ApplicationFixture() {
        world.CreateScene("Level", 0);
        active = &world.CreateGameObject("Active").AddComponent<PauseRecorder>();
        disabled = &world.CreateGameObject("Disabled").AddComponent<PauseRecorder>();
        disabled->SetEnabled(false);
        auto& parent = world.CreateGameObject("Parent");
        inactive = &world.CreateGameObject("Inactive", parent.GetTransform()).AddComponent<PauseRecorder>();
        // Switches off the parent and not the recorder's own object, so the recorder is inactive
        // through the hierarchy alone.
        parent.SetActive(false);
        auto& kept = world.CreateGameObject("Kept");
        persistent = &kept.AddComponent<PauseRecorder>();
        world.DontDestroyOnLoad(kept);
    }
};

} // namespace

TEST_F(ApplicationFixture, StartHooksRunOnceInTheirOrder) {
    std::vector<int> ran;
    app.AddStartHook([&] { ran.push_back(1); });
    app.AddStartHook([&] { ran.push_back(2); });
    EXPECT_TRUE(ran.empty());
    app.Start();
    app.Start();
    // Added after the start, so it comes too late: another Start does not run it.
    app.AddStartHook([&] { ran.push_back(3); });
    app.Start();
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    EXPECT_TRUE(app.HasStarted());
}

TEST_F(ApplicationFixture, OneResumeReachesEveryActiveComponentAtTheEndOfTheFirstFrame) {
    app.Start();
    EXPECT_TRUE(active->notifications.empty()) << "not before the first frame";
    world.Step(0.02f);
    // The second frame shows that the resume is not sent again.
    world.Step(0.02f);
    EXPECT_EQ(active->notifications, std::vector<bool>{false});
    EXPECT_EQ(persistent->notifications, std::vector<bool>{false});
    EXPECT_TRUE(disabled->notifications.empty());
    EXPECT_TRUE(inactive->notifications.empty());
}

TEST_F(ApplicationFixture, NoResumeWithoutAStart) {
    world.Step(0.02f);
    EXPECT_TRUE(active->notifications.empty());
}

TEST_F(ApplicationFixture, OnlyChangesOfThePausedStateAreDelivered) {
    app.Start();
    world.Step(0.02f);
    app.SetPaused(true);
    app.SetPaused(true);
    EXPECT_TRUE(app.IsPaused());
    app.SetPaused(false);
    app.SetPaused(false);
    // The first false is the resume from the start; the repeated calls above add nothing.
    EXPECT_EQ(active->notifications, (std::vector<bool>{false, true, false}));
}

TEST_F(ApplicationFixture, APauseBeforeTheFirstFrameEndsReplacesTheStartUpResume) {
    app.Start();
    app.SetPaused(true);
    world.Step(0.02f);
    // The pending resume is dropped, not sent after the pause. A false behind the true would tell
    // components that the game runs while IsPaused still says otherwise.
    EXPECT_EQ(active->notifications, std::vector<bool>{true});
    EXPECT_TRUE(app.IsPaused());
}

TEST_F(ApplicationFixture, TheDataFolderHoldsTheSettingsStore) {
    TestSupport::TempFolder folder;
    // Written before the folder is set, so the 3 read below can only come from the file.
    folder.Write("settings.json", "{\"Scene\":3}");
    EXPECT_TRUE(app.DataFile("save.data").empty()) << "no data folder yet";
    app.SetDataFolder(folder.Path());
    EXPECT_EQ(app.DataFile("save.data"), folder / "save.data");
    EXPECT_EQ(app.Settings().GetInt("Scene"), 3);
    app.Settings().SetInt("Scene", 4);
    ASSERT_TRUE(app.Settings().Flush());
    // The store has to write back to the same settings.json it was read from.
    EXPECT_EQ(app.Settings().File(), folder / "settings.json");
}
