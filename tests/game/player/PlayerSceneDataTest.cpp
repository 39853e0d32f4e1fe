// The player-control components wired the way a level designer writes them:
// a stats asset file and a scene with the hero, its stick and its camera.
#include "engine/platform/Input.hpp"
#include "engine/scene/SceneLoader.hpp"
#include "game/player/FloatingJoystick.hpp"
#include "game/player/PlayerMovement.hpp"
#include "game/player/PlayerStatsConfig.hpp"
#include "tests/game/player/PlayerTestSupport.hpp"
#include "tests/support/TempFolder.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

using Engine::Vec3;

namespace {

// The two rows hold different numbers, 4 and 1.5 against 6 and 2, so a test can tell which of them
// is in force. The name HeroStats is the one the hero's Config field in the level refers to.
const char* const kStatsAsset = R"({"type": "PlayerStatsConfig", "name": "HeroStats", "fields": {
  "DefaultStat": {"speed": 4, "animationSpeed": 1.5},
  "Stats": [{"speed": 6, "animationSpeed": 2}],
  "ID": "77777777-7777-4777-8777-777777777777"
}})";

// Fields refer to other objects by name, or by a slash path from a root object such as
// Canvas/Body/Handle, so renaming an object here means changing each path through it and the Find
// calls in the tests. The camera's 50 degree rotation and the 200 unit wide Body also feed the
// numbers expected of the stick.
const char* const kLevel = R"({"name": "Level", "objects": [
  {"name": "Main Camera", "tag": "MainCamera", "transform": {"rotation": [50, 0, 0]},
   "components": [{"type": "Camera"}, {"type": "CameraMove", "fields": {"player": "Hero"}}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Touch area", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
      {"type": "Image"},
      {"type": "FloatingJoystick", "fields": {
        "joystickBody": "Canvas/Body", "joystickHandle": "Canvas/Body/Handle", "canvas": "Canvas"}}]},
    {"name": "Body", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [200, 200]}}],
     "children": [{"name": "Handle", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [60, 60]}}]}]}
  ]},
  {"name": "Hero", "tag": "Player", "components": [
    {"type": "CharacterController"},
    {"type": "PlayerDamage"},
    {"type": "PlayerMovement", "fields": {
      "Config": "HeroStats", "AimSourse": "Hero", "AimPoint": "Hero/AimPoint", "AimRotator": "Hero/AimRotator",
      "BodyRotationSpeed": 2, "controlJoystick": "Canvas/Touch area"}}],
   "children": [{"name": "AimRotator", "transform": {"position": [0, 1.5, 0]}},
                {"name": "AimPoint", "transform": {"position": [0, 1.5, 10]}}]}
]})";

// Member order matters: loader refers to a system inside world, so world must be declared first,
// and folder outlives both because members are destroyed in reverse order.
struct PlayerSceneData : ::testing::Test {
    TestSupport::TempFolder folder;
    Engine::World world;
    Engine::SceneLoader& loader = world.System<Engine::SceneLoader>();

    PlayerSceneData() {
        std::filesystem::create_directories(folder / "assets");
        folder.Write("assets/HeroStats.json", kStatsAsset);
        loader.Configure(PlayerTest::Registry(), folder.Path());
    }
    // A loader error becomes an exception carrying its message, so the test fails with the cause
    // before an empty result is dereferenced. The asset data is loaded before the level because
    // the level names an asset from it.
    Engine::Scene& Load() {
        auto data = loader.LoadGameData();
        if (!data) throw std::runtime_error(data.Error());
        auto level = loader.LoadSceneText(kLevel, "scenes/Level.json");
        if (!level) throw std::runtime_error(level.Error());
        world.SetActiveScene(**level);
        return **level;
    }
    // Each event gets a frame of its own, so a Down is handled before the Move or Up that follows
    // it.
    void Pointer(Engine::PointerPhase phase, Engine::Vec2 position) {
        world.System<Engine::Input>().PushPointer(phase, 0, position);
        world.Step(1.0f / 60);
    }
};

} // namespace

TEST_F(PlayerSceneData, TheStatsAssetLoadsWithItsDefaultRowInForce) {
    Load();
    auto* stats = world.System<Engine::AssetStore>().Find<Player::PlayerStatsConfig>("HeroStats");
    ASSERT_NE(stats, nullptr);
    // No row has been chosen with SetStat, so the values come from DefaultStat and not from the
    // first entry of Stats.
    EXPECT_FLOAT_EQ(stats->CurrentStat().speed, 4);
    EXPECT_FLOAT_EQ(stats->CurrentStat().animationSpeed, 1.5f);
    EXPECT_EQ(stats->GUID().ToString(), "77777777-7777-4777-8777-777777777777");
}

TEST_F(PlayerSceneData, ATouchOnTheLevelsStickWalksTheHeroAndTheCameraFollows) {
    Engine::Scene& level = Load();
    Engine::GameObject& hero = *level.Find("Hero");
    Engine::GameObject& camera = *level.Find("Main Camera");
    world.Step(1.0f / 60);
    EXPECT_FALSE(level.Find("Canvas/Body")->ActiveSelf()) << "the stick hides until touched";

    // The touch goes down at y 300 and moves to 400. Those 100 units are half of the Body's 200
    // unit height, which is a full push.
    Pointer(Engine::PointerPhase::Down, {500, 300});
    Pointer(Engine::PointerPhase::Move, {500, 400}); // straight up, to the rim
    auto* joystick = level.Find("Canvas/Touch area")->GetComponent<Game::ControlSystem::FloatingJoystick>();
    // A full push gives cos(50 degrees), about 0.643, and not 1.
    EXPECT_NEAR(joystick->VerticalAxis(), std::cos(50 * 3.14159265f / 180), 1e-4f) << "the camera's tilt";
    // The pointer is not released, so the hero keeps walking for 120 / 60 = 2 s without further
    // events. A walk slowed by the axis value would cover only about 4 * 0.643 * 2 = 5.1 and miss
    // the lower bound of 6, so the speed does not shrink with the tilt.
    for (int i = 0; i < 120; ++i) world.Step(1.0f / 60);

    Vec3 position = hero.GetTransform().Position();
    EXPECT_NEAR(position.x, 0, 1e-3f);
    EXPECT_GT(position.z, 6) << "about 2 s at speed 4, less the start of the glide";
    EXPECT_LT(position.z, 8);
    // The level gives CameraMove only its player, so the 3.5 and -4 come from the component and
    // not from the scene data. The looser bound on z leaves room for the hero's walk during one
    // frame, 4 / 60 or about 0.07.
    Vec3 offset = camera.GetTransform().Position() - position;
    EXPECT_NEAR(offset.y, 3.5f, 1e-3f);
    EXPECT_NEAR(offset.z, -4, 0.1f) << "the camera follows at physics steps";

    Pointer(Engine::PointerPhase::Up, {500, 400});
    EXPECT_EQ(joystick->VerticalAxis(), 0);
    EXPECT_EQ(Player::PlayerMovement::Instanse(), hero.GetComponent<Player::PlayerMovement>());
}
