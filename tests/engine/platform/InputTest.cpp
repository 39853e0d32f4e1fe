/*
 * Checks how raw key and pointer events turn into the state that game code reads during a frame.
 * The Push calls only queue events; the next world.Step applies them, and the answers then hold
 * until the following step. A test therefore pushes, calls Frame and looks, in that order. The
 * axes are derived from the held keys and move gradually with real time.
 */
#include "engine/platform/Input.hpp"

#include "engine/base/Log.hpp"
#include "engine/core/World.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

using namespace Engine;

namespace {

class InputTest : public ::testing::Test {
protected:
    World world;
    // A reference to the system inside this world, so world has to be declared, and thus
    // constructed, first.
    Input& input = world.System<Input>();

    void Frame(float seconds = 0.1f) { world.Step(seconds); }
};

// Down and up are edges that last one frame, while GetKey is a level that lasts as long as the key
// is held.
TEST_F(InputTest, KeyDownLastsExactlyOneFrameWhileTheKeyStaysHeld) {
    input.PushKey(KeyCode::Q, true);
    EXPECT_FALSE(input.GetKeyDown(KeyCode::Q)) << "raw events wait for the next frame";
    Frame();
    EXPECT_TRUE(input.GetKeyDown(KeyCode::Q));
    EXPECT_TRUE(input.GetKey(KeyCode::Q));
    Frame();
    EXPECT_FALSE(input.GetKeyDown(KeyCode::Q));
    EXPECT_TRUE(input.GetKey(KeyCode::Q));
    input.PushKey(KeyCode::Q, false);
    Frame();
    EXPECT_FALSE(input.GetKey(KeyCode::Q));
    EXPECT_TRUE(input.GetKeyUp(KeyCode::Q));
    Frame();
    EXPECT_FALSE(input.GetKeyUp(KeyCode::Q));
}

TEST_F(InputTest, KeyRepeatOfAHeldKeyIsNoSecondKeyDown) {
    input.PushKey(KeyCode::R, true);
    Frame();
    // A held key may send further down events, but a down counts as an edge only if the key was up
    // before.
    input.PushKey(KeyCode::R, true);
    Frame();
    EXPECT_FALSE(input.GetKeyDown(KeyCode::R));
    EXPECT_TRUE(input.GetKey(KeyCode::R));
}

// Both events land in the same frame, so down and up are both true while the key no longer counts
// as held. Comparing just the key's state before and after the frame would miss the tap.
TEST_F(InputTest, ATapBetweenTwoFramesIsSeenAsOneKeyDown) {
    input.PushKey(KeyCode::E, true);
    input.PushKey(KeyCode::E, false);
    Frame();
    EXPECT_TRUE(input.GetKeyDown(KeyCode::E));
    EXPECT_TRUE(input.GetKeyUp(KeyCode::E));
    EXPECT_FALSE(input.GetKey(KeyCode::E));
    Frame();
    EXPECT_FALSE(input.GetKeyDown(KeyCode::E));
}

// The watcher notes the key in its own Update, which shows that events are applied before the
// updates run and not after them.
TEST_F(InputTest, KeyDownIsSeenByTheUpdatesOfItsFrame) {
    struct Watcher : Behaviour {
        std::vector<bool> seen;
        void Update() override { seen.push_back(GetWorld().System<Input>().GetKeyDown(KeyCode::Z)); }
    };
    world.CreateScene("Main");
    auto& watcher = world.CreateGameObject("Watcher").AddComponent<Watcher>();
    Frame();
    input.PushKey(KeyCode::Z, true);
    Frame();
    Frame();
    // The key is pushed between the first and the second frame, and the third no longer sees the
    // edge.
    EXPECT_EQ(watcher.seen, (std::vector<bool>{false, true, false}));
}

TEST(InputKeys, LettersMapToTheirKeysInEitherCase) {
    EXPECT_EQ(KeyForLetter('q'), KeyCode::Q);
    EXPECT_EQ(KeyForLetter('Q'), KeyCode::Q);
    EXPECT_EQ(KeyForLetter('a'), KeyCode::A);
    EXPECT_EQ(KeyForLetter('z'), KeyCode::Z);
    // A character that is not a letter gives None and no neighbouring key.
    EXPECT_EQ(KeyForLetter('1'), KeyCode::None);
}

// One frame of an axis run: the key changes that come before it and both axis values right after
// it.
struct AxisStep {
    std::vector<std::pair<KeyCode, bool>> keys; // pushed before the frame
    float horizontal;
    float vertical;
};

class AxisRamp : public InputTest, public ::testing::WithParamInterface<std::vector<AxisStep>> {};

// At 3 per second a frame of 0.1 seconds moves an axis by 0.3. The keys of a step are pushed
// before its frame, so they already count in the values checked for it.
TEST_P(AxisRamp, AxesMoveAtThreePerSecondTowardsThePressedValue) {
    int frame = 0;
    for (const AxisStep& step : GetParam()) {
        for (auto [key, down] : step.keys) input.PushKey(key, down);
        Frame(0.1f);
        // The values are sums of float steps, so they are compared with a small tolerance.
        EXPECT_NEAR(input.GetAxis("Horizontal"), step.horizontal, 1e-5f) << "frame " << frame;
        EXPECT_NEAR(input.GetAxis("Vertical"), step.vertical, 1e-5f) << "frame " << frame;
        ++frame;
    }
}

using K = KeyCode;
// The last step of a ramp is cut off at its goal: 0.9 + 0.3 gives 1, not 1.2, and 0.1 - 0.3 gives
// 0, not -0.2. On a reversal the jump to 0 and the first step happen in one frame, so -0.6 is
// followed by 0.3. In the last run the arrow alone keeps the axis rising after D is released.
INSTANTIATE_TEST_SUITE_P(
    Input, AxisRamp,
    ::testing::Values(
        // D held, then released: up in steps of 0.3 to 1, then back down to 0.
        std::vector<AxisStep>{{{{K::D, true}}, 0.3f, 0},
                              {{}, 0.6f, 0},
                              {{}, 0.9f, 0},
                              {{}, 1.0f, 0},
                              {{{K::D, false}}, 0.7f, 0},
                              {{}, 0.4f, 0},
                              {{}, 0.1f, 0},
                              {{}, 0, 0}},
        // The arrows drive the same axes; down arrow is negative.
        std::vector<AxisStep>{{{{K::LeftArrow, true}, {K::DownArrow, true}}, -0.3f, -0.3f},
                              {{{K::DownArrow, false}}, -0.6f, 0}},
        // W and S: vertical positive and negative.
        std::vector<AxisStep>{{{{K::W, true}}, 0, 0.3f}, {{{K::W, false}, {K::S, true}}, 0, -0.3f}},
        // Reversing from A to D jumps to 0 before ramping the other way.
        std::vector<AxisStep>{{{{K::A, true}}, -0.3f, 0}, {{}, -0.6f, 0}, {{{K::A, false}, {K::D, true}}, 0.3f, 0}},
        // Both directions held cancel out, and the value returns to 0.
        std::vector<AxisStep>{{{{K::D, true}}, 0.3f, 0}, {{{K::A, true}}, 0, 0}},
        // A letter key and its arrow together count once.
        std::vector<AxisStep>{{{{K::D, true}, {K::RightArrow, true}}, 0.3f, 0}, {{{K::D, false}}, 0.6f, 0}}));

// With the time scale at 0 scaled time stands still, yet the axis still gains its full 0.3.
TEST_F(InputTest, AxesFollowRealTimeWhenTheGameIsPaused) {
    world.GetTime().SetTimeScale(0);
    input.PushKey(KeyCode::D, true);
    Frame(0.1f);
    EXPECT_NEAR(input.GetAxis("Horizontal"), 0.3f, 1e-5f);
}

TEST_F(InputTest, AnUnknownAxisReadsZeroAndIsReportedOnce) {
    ScopedLogCapture log;
    EXPECT_EQ(input.GetAxis("Jump"), 0);
    EXPECT_EQ(input.GetAxis("Jump"), 0);
    // Two reads leave one message, so code that asks in every frame does not flood the log.
    ASSERT_EQ(log.Texts().size(), 1u);
    EXPECT_THAT(log.Texts()[0], ::testing::HasSubstr("\"Jump\""));
}

// Pointer events are handed on one by one in the order they were pushed: the move is not merged
// into the press. The list belongs to a single frame and is empty again after the next.
TEST_F(InputTest, PointerEventsAreVisibleInTheFrameThatAppliedThemInOrder) {
    input.PushPointer(PointerPhase::Down, 0, {10, 20});
    input.PushPointer(PointerPhase::Move, 0, {15, 25});
    EXPECT_TRUE(input.PointerEvents().empty());
    Frame();
    ASSERT_EQ(input.PointerEvents().size(), 2u);
    EXPECT_EQ(input.PointerEvents()[0].phase, PointerPhase::Down);
    EXPECT_EQ(input.PointerEvents()[1].position, Vec2(15, 25));
    Frame();
    EXPECT_TRUE(input.PointerEvents().empty());
}

} // namespace
