/*
 * Drives the hero's mover through its touch controller and checks the walk, the turn, the
 * animator's values and the developer keys. The fixture holds a stats table, a hero with an
 * animator and a character controller, and a separate touch area. A test calls AddMove first, then
 * Drag, then steps the world by kStep and reads the transform or the animator. Tests that run a
 * table of cases build a fresh world for each case, so that no heading or held key carries over.
 */
#include "game/player/PlayerMove.hpp"
#include "game/player/PlayerMoveController.hpp"

#include "engine/physics/CharacterController.hpp"
#include "engine/platform/Input.hpp"
#include "tests/game/player/PlayerTestSupport.hpp"

#include <gtest/gtest.h>

#include <initializer_list>

using Engine::KeyCode;
using Engine::Vec2;
using Engine::Vec3;
using Player::PlayerMove;
using Player::PlayerMoveController;
using Player::PlayerStatsConfig;
using PlayerTest::SetField;

namespace {

// One physics step, so expected distances are simply speed times kStep.
constexpr float kStep = Engine::Time::kDefaultFixedDeltaTime;

struct PlayerMoveFixture : ::testing::Test {
    Engine::World world;
    PlayerStatsConfig& stats;
    Engine::GameObject& hero;
    Engine::Animator& animator;
    PlayerMoveController& controller;
    // Null until AddMove runs. Speed dereferences it, so AddMove has to come first.
    PlayerMove* move = nullptr;

    // Scene(world) runs inside the first initialiser, so the level exists before the hero is
    // created. The table starts at speed 4 and run multiplier 1.5; SetStat(0) then selects 6 and
    // 2, and SetStat(1) selects 8 and 3.
    PlayerMoveFixture()
        : stats(PlayerTest::AddStats(Scene(world), {4, 1.5f}, {{6, 2}, {8, 3}})), hero(world.CreateGameObject("Hero")),
          animator(PlayerTest::AddHeroAnimator(hero)),
          controller(world.CreateGameObject("Touch area").AddComponent<PlayerMoveController>()) {
        hero.AddComponent<Engine::CharacterController>();
    }
    static Engine::World& Scene(Engine::World& world) {
        world.CreateScene("Level");
        return world;
    }
    // Adds the mover, wired as scene data would wire it, while the hero is inactive.
    PlayerMove& AddMove(bool withConfig = true) {
        hero.SetActive(false);
        move = &hero.AddComponent<PlayerMove>();
        // Without this the mover has no stats table and keeps the speed already in its field.
        if (withConfig) SetField(*move, "Config", Engine::Ref<PlayerStatsConfig>(stats));
        SetField(*move, "moveController", Engine::Ref<PlayerMoveController>(controller));
        SetField(*move, "animator", Engine::Ref<Engine::Animator>(animator));
        hero.SetActive(true);
        return *move;
    }
    // Leaves the pointer down, so the hero goes on walking in later steps until OnPointerUp is
    // called.
    void Drag(Vec2 from, Vec2 to) {
        controller.OnPointerDown(PlayerTest::At(from));
        controller.OnDrag(PlayerTest::At(to));
    }
    float Speed() { return PlayerTest::GetField<float>(*move, "speed"); }
    // Drops the height, which gravity changes as there is no ground under the hero.
    Vec3 Flat(Vec3 v) { return {v.x, 0, v.z}; }
};

void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

} // namespace

TEST_F(PlayerMoveFixture, CreationMakesItTheInstanceAndTakesTheMoverOfItsObject) {
    PlayerMove& first = AddMove();
    EXPECT_EQ(PlayerMove::instance(), &first);
    EXPECT_EQ(PlayerTest::GetField<Engine::Ref<Engine::CharacterController>>(first, "characterController").Get(),
              hero.GetComponent<Engine::CharacterController>());
    // The newest mover takes over as the instance. When it is destroyed the first one, though
    // still alive, does not get the role back.
    PlayerMove& second = world.CreateGameObject("Other").AddComponent<PlayerMove>();
    EXPECT_EQ(PlayerMove::instance(), &second);
    world.Destroy(second.GetGameObject());
    world.Step(kStep);
    EXPECT_EQ(PlayerMove::instance(), nullptr) << "a destroyed instance reads as none";
}

TEST_F(PlayerMoveFixture, EnablingAppliesTheCurrentStatToSpeedAndRunMultiplier) {
    AddMove();
    EXPECT_FLOAT_EQ(Speed(), 4);
    EXPECT_FLOAT_EQ(animator.GetFloat("runMultiplier"), 1.5f);
}

TEST_F(PlayerMoveFixture, AStatChangeWhileEnabledIsAppliedAtOnce) {
    AddMove();
    stats.SetStat(1);
    // No step is run in between, so the new values must arrive through the event itself.
    EXPECT_FLOAT_EQ(Speed(), 8);
    EXPECT_FLOAT_EQ(animator.GetFloat("runMultiplier"), 3);
}

TEST_F(PlayerMoveFixture, AStatChangeWhileDisabledWaitsForTheNextEnabling) {
    AddMove();
    // The count is compared before and after, so the test does not depend on how many others
    // listen.
    std::size_t listenersWhileEnabled = stats.StatChangedEvent.ListenerCount();
    move->SetEnabled(false);
    EXPECT_EQ(stats.StatChangedEvent.ListenerCount(), listenersWhileEnabled - 1);
    stats.SetStat(0);
    // The table already holds 6 and 2, but the disabled mover still shows the old 4 and 1.5.
    // Enabling reads the current stat, so the missed event is made up for.
    EXPECT_FLOAT_EQ(Speed(), 4);
    EXPECT_FLOAT_EQ(animator.GetFloat("runMultiplier"), 1.5f);
    move->SetEnabled(true);
    EXPECT_FLOAT_EQ(Speed(), 6);
    EXPECT_FLOAT_EQ(animator.GetFloat("runMultiplier"), 2);
}

TEST_F(PlayerMoveFixture, WithoutAStatsTableTheSceneDataSpeedStays) {
    AddMove(false);
    EXPECT_FLOAT_EQ(Speed(), 1);
}

TEST_F(PlayerMoveFixture, ADragWalksAtTheStatSpeedEveryPhysicsStepAndFallsUnderGravity) {
    AddMove();
    Drag({100, 100}, {103, 100}); // a few pixels right: full speed along world x
    world.Step(kStep);
    Vec3 position = hero.GetTransform().Position();
    EXPECT_NEAR(position.x, 4 * kStep, 1e-4f);
    EXPECT_NEAR(position.z, 0, 1e-4f);
    EXPECT_LT(position.y, 0) << "the simple move applies gravity without ground";
    EXPECT_TRUE(animator.GetBool("Run"));

    controller.OnPointerUp(PlayerTest::At({103, 100}));
    world.Step(kStep);
    // The x reached in the first step is unchanged, so the walk stops with the release and does
    // not glide on.
    EXPECT_NEAR(hero.GetTransform().Position().x, 4 * kStep, 1e-4f);
    EXPECT_FALSE(animator.GetBool("Run"));
}

TEST_F(PlayerMoveFixture, ScreenUpWalksAlongWorldZWhateverTheCamera) {
    AddMove();
    // Screen y becomes world z. The 500 pixels give the same speed as the 3 pixels of the test
    // before, so the length of a drag does not scale the walk.
    Drag({0, 0}, {0, 500});
    world.Step(kStep);
    ExpectNear(Flat(hero.GetTransform().Position()), {0, 0, 4 * kStep});
}

TEST_F(PlayerMoveFixture, CannotMoveHoldsTheHeroAndTheRunFlagDuringADrag) {
    AddMove();
    move->canMove = false;
    Drag({0, 0}, {40, 40});
    world.Step(kStep);
    // The height is compared too: while canMove is false the hero does not even fall.
    ExpectNear(hero.GetTransform().Position(), {0, 0, 0});
    EXPECT_FALSE(animator.GetBool("Run"));
}

TEST_F(PlayerMoveFixture, TurningFollowsTheOneDegreeRuleAgainstTheWorldForwardAxis) {
    struct Case {
        const char* what;
        float heroYaw;     // the hero's heading before the step
        Vec3 direction;    // the drag direction on the ground (x, z)
        float expectedYaw; // the heading after one step
    };
    // About 5.73 degrees. From 87 the direction at 90 is only 3 degrees away, so the turn lands on
    // it without overshooting; from 90 towards 0 a single step reaches about 84.27.
    const float turnDegrees = 0.1f * 180 / 3.14159265f; // speedRotation 0.1 rad per step
    // The one-degree rule measures the drag direction against world forward, not against the
    // hero's facing. Half a degree therefore blocks the turn even for a hero who is 90 degrees
    // off, while exactly zero does not.
    const float halfDegree = 0.5f * 3.14159265f / 180;
    const Case cases[] = {
        {"far from world forward: turns by the step limit", 0, {1, 0, 0}, turnDegrees},
        {"closer than the limit: lands on the direction", 87, {1, 0, 0}, 90},
        {"within one degree of world forward: no turn, though the hero faces x",
         90,
         {std::sin(halfDegree), 0, std::cos(halfDegree)},
         90},
        {"exactly on world forward: turns", 90, {0, 0, 1}, 90 - turnDegrees},
        {"no direction: keeps its facing", 30, {0, 0, 0}, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::World local;
        local.CreateScene("Level");
        Engine::GameObject& body = local.CreateGameObject("Hero");
        body.SetActive(false);
        body.AddComponent<Engine::CharacterController>();
        auto& touch = local.CreateGameObject("Touch area").AddComponent<PlayerMoveController>();
        auto& mover = body.AddComponent<PlayerMove>();
        SetField(mover, "moveController", Engine::Ref<PlayerMoveController>(touch));
        SetField(mover, "speedRotation", 0.1f);
        body.SetActive(true);
        body.GetTransform().SetEulerAngles({0, c.heroYaw, 0});
        // A zero direction means no touch at all, not a drag of no length.
        if (c.direction != Vec3(0)) {
            touch.OnPointerDown(PlayerTest::At({200, 200}));
            // Ground x and z become screen x and y, so (1, 0, 0) is a drag from (200, 200) to
            // (300, 200).
            touch.OnDrag(PlayerTest::At(Vec2(200, 200) + Vec2(c.direction.x, c.direction.z) * 100.0f));
        }
        local.Step(kStep);
        EXPECT_NEAR(body.GetTransform().EulerAngles().y, c.expectedYaw, 1e-3f);
    }
}

TEST_F(PlayerMoveFixture, AStraightDownDragTurnsTheHeroRoundUprightToFaceIt) {
    AddMove();
    Drag({200, 200}, {200, 100});
    for (int step = 0; step < 100; ++step) {
        world.Step(kStep);
        // The goal is exactly opposite the hero's facing, where a shortest turn may go about any
        // level or upright axis. The final direction alone would not reveal a hero that tipped
        // over on the way, so the up axis is checked after every step.
        ASSERT_NEAR(hero.GetTransform().Up().y, 1, 1e-4f) << "at step " << step << " the hero pitched over";
    }
    ExpectNear(hero.GetTransform().Forward(), {0, 0, -1});
    EXPECT_LT(hero.GetTransform().Position().z, -1) << "it walks towards the camera";
}

TEST_F(PlayerMoveFixture, ATurnStandsTheHeroUpright) {
    AddMove();
    // A roll of 30 with no drag: the step must remove the roll and keep the heading of 45.
    hero.GetTransform().SetEulerAngles({0, 45, 30});
    world.Step(kStep);
    Vec3 euler = hero.GetTransform().EulerAngles();
    EXPECT_NEAR(euler.y, 45, 1e-3f);
    // Maps the angle to the range around zero, so that 359.9995 counts as -0.0005 and not as a
    // full turn away.
    EXPECT_NEAR(std::fmod(euler.z + 180, 360) - 180, 0, 1e-3f);
}

TEST_F(PlayerMoveFixture, DeveloperKeysSetTheTimeScaleWhileHeld) {
    struct Case {
        std::initializer_list<KeyCode> held;
        float expected;
    };
    // R alone gives 3 and P alone gives 1. With both held P wins, and with neither the scale of 2
    // set below stays, which differs from what either key would set.
    for (Case c : {Case{{KeyCode::R}, 3}, Case{{KeyCode::P}, 1}, Case{{KeyCode::R, KeyCode::P}, 1}, Case{{}, 2}}) {
        SCOPED_TRACE(testing::Message() << c.held.size() << " keys, expected " << c.expected);
        Engine::World local;
        local.CreateScene("Level");
        local.CreateGameObject("Hero").AddComponent<PlayerMove>();
        local.GetTime().SetTimeScale(2);
        for (KeyCode key : c.held) local.System<Engine::Input>().PushKey(key, true);
        // Keys reach the input point after this frame's physics steps: the next frame's steps see them.
        local.Step(kStep);
        local.Step(kStep);
        EXPECT_FLOAT_EQ(local.GetTime().TimeScale(), c.expected);
    }
}

TEST_F(PlayerMoveFixture, AnimatonAttackSetsTheNamedTrigger) {
    AddMove();
    move->AnimatonAttack("Attack");
    // Checked before any step, so the trigger must be set by the call itself.
    EXPECT_TRUE(animator.IsTriggerSet("Attack"));
}
