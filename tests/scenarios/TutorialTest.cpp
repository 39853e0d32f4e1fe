// The shipped level, run headless through the game's session, with a test
// player that knows nothing of the level but the tutorial's pointer: while the
// pointer shows, a finger drags the joystick towards where it points; while
// it is hidden, the finger is up. From a new game it fetches arrows, kills
// the first enemy, takes its group's chest and visits the smith; after a
// pause and a restart the guide continues at the goal it had reached.
#include "app/GameSession.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Camera.hpp"
#include "game/combat/EnemyHealth.hpp"
#include "game/items/Inventory.hpp"
#include "game/level/AppController.hpp"
#include "game/persistence/SaveManager.hpp"
#include "game/treasure/CoinsManager.hpp"
#include "game/treasure/DowerChest.hpp"
#include "game/tutorial/Tutorial.hpp"
#include "tests/support/TempFolder.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr float kFrame = 1.0f / 60;

float FlatDistance(Engine::Vec3 a, Engine::Vec3 b) { return glm::length(Engine::Vec2(a.x - b.x, a.z - b.z)); }

struct GuidedRun {
    explicit GuidedRun(const TestSupport::TempFolder& folder) : session(Options(folder)) {
        Game::SaveLoadSystem::SaveManager::ResetProcessState();
        AppController::instance.Reset();
        CoinsManager::instance.Reset();
    }
    static App::Options Options(const TestSupport::TempFolder& folder) {
        App::Options options;
        options.headless = true;
        options.dataDir = folder.Path().string();
        return options;
    }
    Engine::World& World() { return session.GetWorld(); }
    Engine::GameObject& At(std::string_view path) {
        Engine::GameObject* object = World().ActiveScene()->Find(path);
        if (!object) throw std::runtime_error("the level has no " + std::string(path));
        return *object;
    }
    Engine::Vec3 HeroPosition() { return At("Hero").GetTransform().Position(); }
    Engine::GameObject& Pointer() { return At("Hero/TutorialPointer"); }
    Engine::GameObject& Marker() { return At("TutorialMarker"); }
    // The goal the guide is at, as it would be saved.
    int Cursor() {
        const std::string record = At("Hero").GetComponent<Tutorial>()->SaveData();
        return std::stoi(record.substr(record.find(':') + 1));
    }

    void Deliver(App::TimelineEventType type, Engine::Vec2 at = {}) {
        App::TimelineEvent event;
        event.type = type;
        event.position = at;
        session.Deliver(event);
    }
    void Seconds(float seconds) {
        for (float t = 0; t < seconds; t += kFrame) session.Frame(kFrame);
    }

    // One frame of the test player: the finger follows the pointer, or is up.
    void FollowThePointer() {
        const Engine::Vec2 middle(App::kHeadlessScreenWidth / 2.0f, App::kHeadlessScreenHeight / 2.0f);
        Engine::Camera* camera = Engine::Camera::Main(World());
        if (camera && Pointer().ActiveInHierarchy()) {
            const Engine::Vec3 from = Pointer().GetTransform().Position();
            const Engine::Vec3 ahead = from + Pointer().GetTransform().Forward();
            const Engine::Vec2 onScreen(camera->WorldToScreenPoint(ahead) - camera->WorldToScreenPoint(from));
            if (!fingerDown) Deliver(App::TimelineEventType::PointerDown, middle);
            fingerDown = true;
            finger = middle + glm::normalize(onScreen) * 100.0f;
            Deliver(App::TimelineEventType::PointerMove, finger);
        } else if (fingerDown) {
            Deliver(App::TimelineEventType::PointerUp, finger);
            fingerDown = false;
        }
        session.Frame(kFrame);
    }
    // Plays until the guide is at `goal`; false when `limit` seconds were not enough.
    bool PlayUntilGoal(int goal, float limit) {
        for (float t = 0; t < limit; t += kFrame) {
            if (Cursor() >= goal) return true;
            FollowThePointer();
        }
        return Cursor() >= goal;
    }
    void PauseAndQuit() {
        App::TimelineEvent pause; // saves
        pause.type = App::TimelineEventType::Pause;
        session.Deliver(pause);
        Seconds(0.1f);
        ASSERT_FALSE(session.Quit().has_value());
    }

    Engine::ScopedLogCapture log;
    App::GameSession session;
    bool fingerDown = false;
    Engine::Vec2 finger{0};
};

} // namespace

TEST(TutorialOnTheLevel, APlayerWhoOnlyFollowsThePointerPassesTheFirstGoalsAndARestartContinuesAtTheSavedGoal) {
    TestSupport::TempFolder folder;
    {
        GuidedRun run(folder);
        ASSERT_FALSE(run.session.Start().has_value());
        run.Seconds(0.1f);
        EXPECT_FALSE(run.Pointer().ActiveSelf()) << "nothing shows before the guide's start";
        EXPECT_FALSE(run.Marker().ActiveSelf());
        run.Seconds(0.2f);
        ASSERT_EQ(run.Cursor(), 0);
        ASSERT_TRUE(run.Pointer().ActiveSelf()) << "a new game points at once";
        ASSERT_TRUE(run.Marker().ActiveSelf());
        auto& chest = *run.At("Forest/Group0/Chest").GetComponent<DowerChest>(); // rides on the hero later
        const Engine::Vec3 arrows = run.At("Generators/ArrowGenerator").GetTransform().Position();
        EXPECT_LT(FlatDistance(run.Marker().GetTransform().Position(), arrows), 0.01f)
            << "the first enemy is hurt by arrows: the marker hovers over the arrow generator";

        ASSERT_TRUE(run.PlayUntilGoal(1, 20)) << "the hero stands at " << run.HeroPosition().x << ", "
                                              << run.HeroPosition().z;
        EXPECT_FALSE(run.Pointer().ActiveSelf()) << "no pointer while the hero carries nothing";
        ASSERT_TRUE(run.PlayUntilGoal(2, 40)) << "the hero stands at " << run.HeroPosition().x << ", "
                                              << run.HeroPosition().z;
        EXPECT_FALSE(run.At("Hero").GetComponent<Items::Inventory>()->Items.empty()) << "it fetched weapons";
        ASSERT_TRUE(run.PlayUntilGoal(3, 40)) << "the hero stands at " << run.HeroPosition().x << ", "
                                              << run.HeroPosition().z;
        ASSERT_TRUE(run.PlayUntilGoal(4, 40)) << "the hero stands at " << run.HeroPosition().x << ", "
                                              << run.HeroPosition().z;
        EXPECT_TRUE(chest.picked) << "the hero carries the group's chest";
        EXPECT_LT(FlatDistance(run.HeroPosition(), run.At("Camp/Smith/Shop").GetTransform().Position()), 3.0f)
            << "and reached the smith";
        run.PauseAndQuit();
    }
    // The restart: the chest is back at its spot and the wave has come again,
    // so the guide, at goal 4, points at the arrow generator straight away.
    GuidedRun again(folder);
    ASSERT_FALSE(again.session.Start().has_value());
    again.Seconds(0.4f);
    ASSERT_EQ(again.Cursor(), 4);
    ASSERT_TRUE(again.Pointer().ActiveSelf());
    const Engine::Vec3 arrows = again.At("Generators/ArrowGenerator").GetTransform().Position();
    EXPECT_LT(FlatDistance(again.Marker().GetTransform().Position(), arrows), 0.01f);
    ASSERT_TRUE(again.PlayUntilGoal(5, 20));
    EXPECT_LT(FlatDistance(again.HeroPosition(), arrows), 2.0f);
}
