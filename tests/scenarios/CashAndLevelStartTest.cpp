// The shipped camp, run headless through the game's session: the developer
// key Q fills the cash counter, the quit's pause saves the cash and reports
// the level's end, and the next start shows the saved cash and reports its
// start as the second; a chest's worth of coins flies to the counter.
#include "app/GameSession.hpp"
#include "app/level/LevelObjects.hpp"
#include "engine/base/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/camera/Camera.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/level/AppController.hpp"
#include "game/persistence/SaveManager.hpp"
#include "game/treasure/CashDisplay.hpp"
#include "game/treasure/CoinsManager.hpp"
#include "tests/support/TempFolder.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>
#include <vector>

namespace {

// One step of simulated time; the runs advance by this fixed amount and not by the wall clock.
constexpr float kFrame = 1.0f / 60;

// One start of the game on a given data folder. Two runs built one after the other on the same
// folder share its save and analytics files, which is how a restart is tested.
struct LevelRun {
    // The session is built before this body runs, so the resets come after its construction but
    // before the test calls Start.
    explicit LevelRun(const TestSupport::TempFolder& folder) : session(Options(folder)) {
        // Each run is a fresh process as far as the statics go.
        Game::SaveLoadSystem::SaveManager::ResetProcessState();
        AppController::instance.Reset();
        CoinsManager::instance.Reset();
    }
    // Static because the constructor calls it in its initialiser list, before the session exists.
    static App::Options Options(const TestSupport::TempFolder& folder) {
        App::Options options;
        options.headless = true;
        options.dataDir = folder.Path().string();
        return options;
    }
    Engine::GameObject& At(std::string_view name) { return App::LevelObjects::Get(session.GetWorld(), name); }
    std::string Counter() { return At("CashAmount").GetComponent<Engine::Text>()->GetText(); }
    // Only hands the event over; no frame runs here, so callers advance time themselves.
    void Deliver(App::TimelineEventType type, Engine::KeyCode key = Engine::KeyCode::None) {
        App::TimelineEvent event;
        event.type = type;
        event.key = key;
        session.Deliver(event);
    }
    // Gives the key one frame held and one frame released, so a second press of the same key
    // arrives as a new one and not as one long hold.
    void Press(Engine::KeyCode key) {
        Deliver(App::TimelineEventType::KeyDown, key);
        Seconds(kFrame);
        Deliver(App::TimelineEventType::KeyUp, key);
        Seconds(kFrame);
    }
    // Runs whole frames and rounds up: 0.025 seconds gives two frames, kFrame exactly one, and
    // zero or less none.
    void Seconds(float seconds) {
        for (float t = 0; t < seconds; t += kFrame) session.Frame(kFrame);
    }

    // Declared before the session so that it is constructed first and destroyed last, and captures
    // what the session logs in its constructor and destructor too.
    Engine::ScopedLogCapture log;
    App::GameSession session;
};

// Reads one JSON object per line, oldest first. A line that is not valid JSON throws and fails the
// test.
std::vector<nlohmann::json> Events(const TestSupport::TempFolder& folder) {
    std::istringstream lines(folder.Read("analytics.jsonl"));
    std::vector<nlohmann::json> events;
    for (std::string line; std::getline(lines, line);) events.push_back(nlohmann::json::parse(line));
    return events;
}

} // namespace

TEST(CashAndLevelStart, QTwiceShowsTwentyThousandWhichTheQuitSavesAndTheNextStartShowsAgain) {
    TestSupport::TempFolder folder;
    {
        LevelRun run(folder);
        ASSERT_FALSE(run.session.Start().has_value());
        run.Seconds(0.5f);
        EXPECT_EQ(run.Counter(), "0");
        Engine::Transform& coinIcon = run.At("CashCoin").GetTransform();
        run.Press(Engine::KeyCode::Q);
        run.Press(Engine::KeyCode::Q);
        // The pulse is over by the time the loop ends, so its peak has to be sampled after every
        // frame.
        float largest = 1;
        for (int frame = 0; frame < 30; ++frame) {
            run.Seconds(kFrame);
            largest = std::max(largest, coinIcon.LocalScale().x);
        }
        EXPECT_EQ(run.Counter(), "20000") << "the next look shows the new amount";
        EXPECT_GT(largest, 1.2f) << "the coin icon pulses when the cash changes";
        EXPECT_NEAR(coinIcon.LocalScale().x, 1.0f, 1e-3f) << "and settles again";

        ASSERT_FALSE(run.session.Quit().has_value());
        // Looks for this fragment alone, so whatever else the save holds does not matter.
        EXPECT_NE(folder.Read("save.data").find("{\"amount\":20000}"), std::string::npos)
            << "the quit's pause writes the cash";
        std::vector<nlohmann::json> events = Events(folder);
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[0]["event"], "level_start");
        EXPECT_EQ(events[1]["event"], "level_finish");
        EXPECT_EQ(events[1]["params"]["level_count"], 1);
        EXPECT_TRUE(events[1]["params"]["time"].is_number_float());
    }
    {
        LevelRun run(folder);
        ASSERT_FALSE(run.session.Start().has_value());
        int changes = 0;
        auto* display = run.At("CashCounter").GetComponent<CashDisplay>();
        ASSERT_NE(display, nullptr);
        // Added after Start but before the first frame, so the change from nothing to the loaded
        // amount is counted as well.
        display->GoldChangedEvent.AddListener([&] { ++changes; });
        run.Seconds(1);
        EXPECT_TRUE(run.log.Contains("############# SAVE SYSTEM: LOAD SAVE FILE"));
        EXPECT_EQ(run.Counter(), "20000");
        EXPECT_EQ(changes, 1) << "the first look sees the loaded amount once";
        std::vector<nlohmann::json> events = Events(folder);
        // The first run's two events are still in the file, and this start adds the third.
        ASSERT_EQ(events.size(), 3u);
        EXPECT_EQ(events[2]["event"], "level_start");
        EXPECT_EQ(events[2]["params"]["level_count"], 2);
        // No input was delivered in this run, so the hero must still be exactly where it spawned.
        EXPECT_EQ(run.At("Hero").GetTransform().Position(), run.At("HeroSpawnPoint").GetTransform().Position());
    }
}

TEST(CashAndLevelStart, AChestsWorthOfCoinsFliesFromTheDropZoneToTheCounter) {
    TestSupport::TempFolder folder;
    LevelRun run(folder);
    ASSERT_FALSE(run.session.Start().has_value());
    run.Seconds(0.5f);
    CoinsManager* coins = CoinsManager::instance.Get();
    ASSERT_NE(coins, nullptr);
    Engine::Camera* camera = Engine::Camera::Main(run.session.GetWorld());
    ASSERT_NE(camera, nullptr);

    // The point the coins fly to shows on the counter, wherever the camera is.
    auto pointOnScreen = [&] {
        // Keeps x and y in pixels and drops the depth.
        return Engine::Vec2(camera->WorldToScreenPoint(coins->point->GetTransform().Position()));
    };
    // Corner 0 is the lower left and corner 2 the upper right; the left and top edges get ten
    // pixels of slack.
    auto onCounter = [&](Engine::Vec2 pixel) {
        auto corners = run.At("CashCounter").GetComponent<Engine::RectTransform>()->WorldCorners();
        return pixel.x >= corners[0].x - 10 && pixel.x <= corners[2].x && pixel.y >= corners[0].y &&
               pixel.y <= corners[2].y + 10;
    };
    EXPECT_TRUE(onCounter(pointOnScreen())) << pointOnScreen().x << ", " << pointOnScreen().y;

    coins->InChest(&run.At("DropZone"), 15, true);
    // A coin counts as flying while its object is active; those waiting in the pool are switched
    // off.
    auto flying = [&] {
        int count = 0;
        for (auto& coin : coins->Coins()) count += coin->GetGameObject().ActiveSelf() ? 1 : 0;
        return count;
    };
    EXPECT_EQ(flying(), 15);
    run.Seconds(0.9f);
    EXPECT_EQ(flying(), 15) << "every coin is still popping out of the drop zone";
    for (auto& coin : coins->Coins()) {
        if (!coin->GetGameObject().ActiveSelf()) continue;
        Engine::Vec3 at = coin->GetTransform().Position();
        EXPECT_LT(glm::distance(at, run.At("DropZone").GetTransform().Position()), 6.0f)
            << "the burst stays around its source, in view of the camera";
    }
    run.Seconds(3.5f);
    EXPECT_EQ(flying(), 0) << "every coin has reached the counter and gone back to the pool";

    // Moves the hero directly, then leaves the camera about a dozen frames to follow before the
    // point is projected afresh.
    run.At("Hero").GetTransform().SetPosition({6, 0, 4});
    run.Seconds(0.2f);
    EXPECT_TRUE(onCounter(pointOnScreen())) << "the point follows the camera";
}
