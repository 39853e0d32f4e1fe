// What the follow camera shows of the shipped level, headless: the way ahead
// when the hero walks north, on a wide window and on a phone held upright,
// a finger's drag that still walks the hero where it points, and the smith
// drawn whole while the hero stands in its shop.
#include "engine/graphics/MeshRenderer.hpp"
#include "engine/ui/Canvas.hpp"
#include "tests/scenarios/LevelRun.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using ScenarioTest::kFrame;
using ScenarioTest::LevelRun;

namespace {

struct Screen {
    const char* what;
    int width, height;
    float heroAtMost; // of the screen's height, from the bottom
};
// Upright, the camera stands higher and looks down more steeply (AspectFraming),
// which puts the hero nearer the middle, with all the more of the way ahead above it.
const Screen kScreens[] = {{"1280 x 720", 1280, 720, 0.45f}, {"portrait 720 x 1280", 720, 1280, 0.48f}};

App::Options OnScreen(const TestSupport::TempFolder& folder, const Screen& screen) {
    App::Options options = LevelRun::Options(folder);
    options.screenWidth = screen.width;
    options.screenHeight = screen.height;
    return options;
}

// Where the ray through a screen pixel meets the ground.
Engine::Vec3 GroundUnder(const Engine::Camera& camera, Engine::Vec2 pixel) {
    Engine::Vec3 eye = camera.Position();
    Engine::Vec3 along = camera.ScreenToWorldPoint({pixel.x, pixel.y, 1}) - eye;
    return along.y < 0 ? eye + along * (-eye.y / along.y) : eye + along * 1000.0f;
}

} // namespace

TEST(CampView, WalkingNorthTheHeroStandsLowOnTheScreenWithTwentyMetresOfTheWayAheadInView) {
    for (const Screen& screen : kScreens) {
        SCOPED_TRACE(screen.what);
        TestSupport::TempFolder folder;
        LevelRun run(OnScreen(folder, screen));
        ASSERT_FALSE(run.session.Start().has_value());
        run.Seconds(0.2f);
        Engine::Vec3 start = run.HeroPosition();
        // A finger drags straight up from the lower middle of the screen: the hero walks north.
        const Engine::Vec2 from(screen.width / 2.0f, screen.height / 3.0f);
        run.Pointer(App::TimelineEventType::PointerDown, from);
        run.Pointer(App::TimelineEventType::PointerMove, from + Engine::Vec2(0, 120));
        run.Seconds(4);
        Engine::Vec3 hero = run.HeroPosition();
        EXPECT_GT(hero.z - start.z, 10) << "the drag up the screen walks the hero north";
        EXPECT_LT(std::abs(hero.x - start.x), 0.5f) << "and not sideways";

        const Engine::Camera& camera = *Engine::Camera::Main(run.session.GetWorld());
        Engine::Vec3 onScreen = camera.WorldToScreenPoint(hero + Engine::Vec3(0, 0.9f, 0));
        EXPECT_LT(onScreen.y, screen.heroAtMost * screen.height) << "the hero is not in the lower part of the screen";
        EXPECT_GT(onScreen.y, 0.15f * screen.height) << "the hero is too near the bottom edge";
        Engine::Vec3 topMiddle = GroundUnder(camera, {screen.width / 2.0f, screen.height - 1.0f});
        EXPECT_GT(topMiddle.z - hero.z, 20) << "too little of the way ahead shows";
        // The screen is wide enough for the forest's path and its sides.
        Engine::Vec3 left = GroundUnder(camera, {0, onScreen.y});
        Engine::Vec3 right = GroundUnder(camera, {static_cast<float>(screen.width), onScreen.y});
        EXPECT_GT(right.x - left.x, 12) << "the view beside the hero is too narrow";
        run.Pointer(App::TimelineEventType::PointerUp, from + Engine::Vec2(0, 120));
    }
}

TEST(CampView, ThePanelsFitAPhoneHeldUpright) {
    TestSupport::TempFolder folder;
    LevelRun run(OnScreen(folder, kScreens[1]));
    ASSERT_FALSE(run.session.Start().has_value());
    run.Seconds(0.2f);
    for (const char* panel : {"CashCounter", "SmithPanel", "AdvertPanel"}) {
        SCOPED_TRACE(panel);
        Engine::GameObject& object = run.At(panel);
        object.SetActive(true);
        auto corners = object.GetComponent<Engine::RectTransform>()->WorldCorners();
        EXPECT_GE(corners[0].x, 0);
        EXPECT_GE(corners[0].y, 0);
        EXPECT_LE(corners[2].x, kScreens[1].width);
        EXPECT_LE(corners[2].y, kScreens[1].height);
    }
}

TEST(CampView, TheSmithStaysWholeWhileTheHeroStandsInItsShop) {
    TestSupport::TempFolder folder;
    LevelRun run(folder);
    ASSERT_FALSE(run.session.Start().has_value());
    run.Seconds(0.2f);
    std::vector<Engine::MeshRenderer*> smith;
    run.At("Smith").GetComponentsInChildren<Engine::MeshRenderer>(smith, true);
    ASSERT_FALSE(smith.empty());
    Engine::GameObject& panel = run.At("SmithPanel");
    run.DragHero({run.At("SmithShop").GetTransform().Position()}, [&] { return panel.ActiveSelf(); });
    run.Seconds(0.5f);
    ASSERT_TRUE(panel.ActiveSelf()) << "the drag did not bring the hero into the shop";
    for (const Engine::MeshRenderer* renderer : smith) {
        SCOPED_TRACE(renderer->GetGameObject().GetName());
        EXPECT_TRUE(renderer->IsEnabled() && renderer->GetGameObject().ActiveInHierarchy());
        EXPECT_EQ(renderer->Opacity(), 1) << "what the player walks to is never faded";
    }
}

TEST(CampView, CoinsFlyToTheCounterOnAWideWindowAndUpright) {
    for (const Screen& screen : kScreens) {
        SCOPED_TRACE(screen.what);
        TestSupport::TempFolder folder;
        LevelRun run(OnScreen(folder, screen));
        ASSERT_FALSE(run.session.Start().has_value());
        run.Seconds(0.2f);
        const Engine::Camera& camera = *Engine::Camera::Main(run.session.GetWorld());
        Engine::Vec3 counter = run.At("CashCoin").GetComponent<Engine::RectTransform>()->WorldPosition();
        Engine::Vec3 point = camera.WorldToScreenPoint(run.At("CoinPoint").GetTransform().Position());
        EXPECT_NEAR(point.x, counter.x, 2) << "where the coins end, across";
        EXPECT_NEAR(point.y, counter.y, 2) << "where the coins end, up";
        EXPECT_GT(point.z, camera.NearClipPlane()) << "in front of the camera";
    }
}

TEST(CampView, TheGatesLintelGivesWayWhileTheHeroWalksUnderIt) {
    TestSupport::TempFolder folder;
    LevelRun run(folder);
    ASSERT_FALSE(run.session.Start().has_value());
    run.Seconds(0.2f);
    run.Press(Engine::KeyCode::Q); // the cash for gate 1
    auto& lintel = *run.At("Gate1Lintel").GetComponent<Engine::MeshRenderer>();
    Engine::Vec3 gate = run.At("Gate1").GetTransform().Position();
    run.DragHero({Engine::Vec3(gate.x, 0, gate.z - 3), Engine::Vec3(gate.x, 0, gate.z + 3)}, [] { return false; });
    run.Seconds(0.2f);
    ASSERT_GT(run.HeroPosition().z, gate.z + 2) << "the hero did not walk through the paid gate";
    EXPECT_LT(lintel.Opacity(), 1) << "the lintel between the camera and the hero under it is not faded";
    EXPECT_EQ(run.At("Gate1PostWest").GetComponent<Engine::MeshRenderer>()->Opacity(), 1)
        << "the posts beside the way stay whole";
}
