/*
 * Checks that held direction keys become the pointer events of a finger dragging a stick. Tests
 * report keys through OnKey, which queues events on the world's input, and Frame steps the world
 * and returns what that frame delivered.
 */
#include "app/KeyboardStick.hpp"
#include "engine/core/World.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {
// Members are built in this order, and input refers into world, so world must come first.
struct Stick : ::testing::Test {
    Engine::World world;
    Engine::Input& input = world.System<Engine::Input>();
    App::KeyboardStick stick{{200, 200}};

    // The events are copied out, so a test can keep one frame's list while it steps further.
    std::vector<Engine::PointerEvent> Frame() {
        world.Step(0.02f);
        auto events = input.PointerEvents();
        return {events.begin(), events.end()};
    }
};
} // namespace

TEST_F(Stick, HoldingKeysPressesThenDragsTowardsTheirDirectionAndReleasingLifts) {
    stick.OnKey(Engine::KeyCode::W, true, input);
    auto pressed = Frame();
    ASSERT_EQ(pressed.size(), 2u);
    EXPECT_EQ(pressed[0].phase, Engine::PointerPhase::Down);
    EXPECT_EQ(pressed[0].position, Engine::Vec2(200, 200));
    EXPECT_EQ(pressed[1].phase, Engine::PointerPhase::Move);
    // The drag reaches 150 pixels from the centre, with up as positive y: 200 + 150 = 350.
    EXPECT_EQ(pressed[1].position, Engine::Vec2(200, 350));
    EXPECT_EQ(pressed[1].pointerId, App::KeyboardStick::kPointerId);

    stick.OnKey(Engine::KeyCode::RightArrow, true, input);
    auto diagonal = Frame();
    // The pointer is already down, so a second key only moves it. The reach stays 150, which gives
    // about 106.07 on each axis.
    ASSERT_EQ(diagonal.size(), 1u);
    EXPECT_NEAR(diagonal[0].position.x - 200, 150 * 0.70710678f, 1e-3);
    EXPECT_NEAR(diagonal[0].position.y - 200, 150 * 0.70710678f, 1e-3);

    stick.OnKey(Engine::KeyCode::W, false, input);
    stick.OnKey(Engine::KeyCode::RightArrow, false, input);
    auto released = Frame();
    ASSERT_EQ(released.size(), 2u);
    // Letting go of W leaves the right arrow held, hence a move before the lift.
    EXPECT_EQ(released[0].phase, Engine::PointerPhase::Move);
    EXPECT_EQ(released[1].phase, Engine::PointerPhase::Up);
}

TEST_F(Stick, OppositeKeysCancelOutAndOtherKeysAreNotItsOwn) {
    EXPECT_FALSE(stick.OnKey(Engine::KeyCode::R, true, input));
    stick.OnKey(Engine::KeyCode::A, true, input);
    stick.OnKey(Engine::KeyCode::D, true, input);
    auto events = Frame();
    ASSERT_EQ(events.size(), 3u); // down, drag left, then up once both cancel out
    EXPECT_EQ(events[2].phase, Engine::PointerPhase::Up);
}
