/*
 * Checks how the touch area turns a drag into a direction. The first touch sets the origin, each
 * drag gives a unit vector away from it, and an axis that is exactly 0 falls back to the keyboard.
 * GetDirection adds a smoothed value that advances with each call.
 */
#include "game/player/PlayerMoveController.hpp"

#include "engine/platform/Input.hpp"
#include "tests/game/player/PlayerTestSupport.hpp"

#include <gtest/gtest.h>

using Engine::Vec2;
using Player::PlayerMoveController;

namespace {

struct PlayerMoveControllerFixture : ::testing::Test {
    Engine::World world;
    PlayerMoveController& controller;

    PlayerMoveControllerFixture() : controller(Make(world)) {}
    static PlayerMoveController& Make(Engine::World& world) {
        world.CreateScene("Level");
        return world.CreateGameObject("Touch area").AddComponent<PlayerMoveController>();
    }
    Vec2 Axes() const { return {controller.Horizontal(), controller.Vertical()}; }
};

void ExpectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
}

} // namespace

TEST_F(PlayerMoveControllerFixture, AnyDragLengthGivesAUnitDirectionFromTheFirstTouch) {
    struct Case {
        Vec2 to;
        Vec2 expected;
    };
    // The origin stays at (100, 100) for all cases. Offsets (3, 4) and (300, 400) both give (0.6,
    // 0.8), half a pixel already gives full length, and a zero offset gives zero instead of a
    // division by zero.
    controller.OnPointerDown(PlayerTest::At({100, 100}));
    for (Case c : {Case{{103, 104}, {0.6f, 0.8f}}, Case{{400, 500}, {0.6f, 0.8f}}, Case{{99.5f, 100}, {-1, 0}},
                   Case{{100, 100}, {0, 0}}}) {
        SCOPED_TRACE(testing::Message() << "drag to " << c.to.x << ", " << c.to.y);
        controller.OnDrag(PlayerTest::At(c.to));
        ExpectNear(Axes(), c.expected);
    }
}

TEST_F(PlayerMoveControllerFixture, DraggingStraightUpLeavesTheHorizontalToTheKeyboard) {
    controller.OnPointerDown(PlayerTest::At({50, 50}));
    controller.OnDrag(PlayerTest::At({50, 90}));
    ExpectNear(Axes(), {0, 1});

    world.System<Engine::Input>().PushKey(Engine::KeyCode::D, true);
    world.Step(0.1f);
    float keyboard = world.System<Engine::Input>().GetAxis("Horizontal");
    // Keeps the next comparison from passing as 0 equal to 0.
    ASSERT_GT(keyboard, 0);
    EXPECT_FLOAT_EQ(controller.Horizontal(), keyboard);
    EXPECT_FLOAT_EQ(controller.Vertical(), 1) << "the drag's own y wins where it is not 0";
}

TEST_F(PlayerMoveControllerFixture, PointerUpStopsTheDirection) {
    controller.OnPointerDown(PlayerTest::At({0, 0}));
    controller.OnDrag(PlayerTest::At({-30, 0}));
    controller.OnPointerUp(PlayerTest::At({-30, 0}));
    ExpectNear(Axes(), {0, 0});
}

TEST_F(PlayerMoveControllerFixture, GetDirectionMovesTowardsTheDragByAtMostTheSmoothing) {
    PlayerTest::SetField(controller, "smoothing", 0.25f);
    controller.OnPointerDown(PlayerTest::At({0, 0}));
    controller.OnDrag(PlayerTest::At({0, 10}));
    // Smoothing limits the change per call, not per second, so reading the direction also advances
    // it.
    ExpectNear(controller.GetDirection(), {0, 0.25f});
    ExpectNear(controller.GetDirection(), {0, 0.5f});
    // This call's result, 0.75, is dropped; it only brings the value within one step of 1.
    controller.GetDirection();
    ExpectNear(controller.GetDirection(), {0, 1});
    ExpectNear(controller.GetDirection(), {0, 1});
    controller.OnPointerUp(PlayerTest::At({0, 10}));
    // Release only moves the goal to zero, and the smoothed value walks back by 0.25 per call.
    ExpectNear(controller.GetDirection(), {0, 0.75f});
}
