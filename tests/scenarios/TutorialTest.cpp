// The shipped level, run headless through the game's session, with a test
// player that knows nothing of the level but the tutorial's pointer: while the
// pointer shows, a finger drags the joystick towards where it points; while
// it is hidden, the finger is up. From a new game it fetches arrows, kills
// the first enemy, takes its group's chest and visits the smith; after a
// pause and a restart the guide continues at the goal it had reached.
#include "tests/scenarios/LevelRun.hpp"

#include "game/items/Inventory.hpp"
#include "game/tutorial/Tutorial.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using ScenarioTest::kFrame;
using ScenarioTest::LevelRun;

struct GuidedRun : LevelRun {
    using LevelRun::LevelRun;
    Engine::GameObject& Pointer() { return At("TutorialPointer"); }
    Engine::GameObject& Marker() { return At("TutorialMarker"); }
    // The goal the guide is at, as it would be saved.
    int Cursor() {
        const std::string record = At("Hero").GetComponent<Tutorial>()->SaveData();
        return std::stoi(record.substr(record.find(':') + 1));
    }
    // One frame of the test player: the finger follows the pointer, or is up.
    void FollowThePointer() {
        const Engine::Vec2 middle(App::kHeadlessScreenWidth / 2.0f, App::kHeadlessScreenHeight / 2.0f);
        Engine::Camera* camera = Engine::Camera::Main(session.GetWorld());
        if (camera && Pointer().ActiveInHierarchy()) {
            const Engine::Vec3 from = Pointer().GetTransform().Position();
            const Engine::Vec3 ahead = from + Pointer().GetTransform().Forward();
            const Engine::Vec2 onScreen(camera->WorldToScreenPoint(ahead) - camera->WorldToScreenPoint(from));
            if (!fingerDown) LevelRun::Pointer(App::TimelineEventType::PointerDown, middle);
            fingerDown = true;
            finger = middle + glm::normalize(onScreen) * 100.0f;
            LevelRun::Pointer(App::TimelineEventType::PointerMove, finger);
        } else if (fingerDown) {
            LevelRun::Pointer(App::TimelineEventType::PointerUp, finger);
            fingerDown = false;
        }
        session.Frame(kFrame);
    }
    // Plays until the guide is at `goal`; false when `limit` seconds were not enough.
    bool PlayUntilGoal(int goal, float limit) {
        for (float t = 0; t < limit && Cursor() < goal; t += kFrame) FollowThePointer();
        return Cursor() >= goal;
    }
    // Whether the follow camera shows `place`.
    bool OnScreen(Engine::Vec3 place) {
        const Engine::Vec3 at = Engine::Camera::Main(session.GetWorld())->WorldToScreenPoint(place);
        return at.z > 0 && at.x >= 0 && at.x <= App::kHeadlessScreenWidth && at.y >= 0 &&
               at.y <= App::kHeadlessScreenHeight;
    }
    std::string Where() {
        return "the hero stands at " + std::to_string(HeroPosition().x) + ", " + std::to_string(HeroPosition().z);
    }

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
        DowerChest& chest = run.Chest(); // rides on the hero later
        const Engine::Vec3 arrows = run.At("ArrowGenerator").GetTransform().Position();
        EXPECT_LT(LevelRun::Flat(run.Marker().GetTransform().Position(), arrows), 0.01f)
            << "the first enemy is hurt by arrows: the marker hovers over the arrow generator";

        ASSERT_TRUE(run.PlayUntilGoal(1, 20)) << run.Where();
        EXPECT_FALSE(run.Pointer().ActiveSelf()) << "no pointer while the hero carries nothing";
        const Engine::Vec3 marker = run.Marker().GetTransform().Position();
        EXPECT_TRUE(run.OnScreen(marker - Engine::Vec3(0, 2.5f, 0)) && run.OnScreen(marker - Engine::Vec3(0, 1, 0)))
            << "the marker's arrow shows above the generator the hero stands at";
        ASSERT_TRUE(run.PlayUntilGoal(2, 40)) << run.Where();
        EXPECT_FALSE(run.At("Hero").GetComponent<Items::Inventory>()->Items.empty()) << "it fetched weapons";
        ASSERT_TRUE(run.PlayUntilGoal(3, 40)) << run.Where();
        EXPECT_TRUE(run.Up(0).empty()) << "the hero shot the enemy on its way";
        EXPECT_TRUE(run.OnScreen(run.Pointer().GetTransform().Position()));
        ASSERT_TRUE(run.PlayUntilGoal(4, 40)) << run.Where();
        EXPECT_TRUE(chest.picked) << "the hero carries the group's chest";
        EXPECT_LT(LevelRun::Flat(run.HeroPosition(), run.At("SmithShop").GetTransform().Position()), 3.0f)
            << "and reached the smith";
        ScenarioTest::Pause(run);
        ASSERT_FALSE(run.session.Quit().has_value());
    }
    // The restart: the chest is back at its spot and the wave has come again,
    // so the guide, at goal 4, points at the arrow generator straight away.
    GuidedRun again(folder);
    ASSERT_FALSE(again.session.Start().has_value());
    again.Seconds(0.4f);
    ASSERT_EQ(again.Cursor(), 4);
    ASSERT_TRUE(again.Pointer().ActiveSelf());
    const Engine::Vec3 arrows = again.At("ArrowGenerator").GetTransform().Position();
    EXPECT_LT(LevelRun::Flat(again.Marker().GetTransform().Position(), arrows), 0.01f);
    ASSERT_TRUE(again.PlayUntilGoal(5, 20));
    EXPECT_LT(LevelRun::Flat(again.HeroPosition(), arrows), 2.0f);
}
