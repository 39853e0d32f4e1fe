/*
 * Checks the world's clock by stepping it with chosen frame times and reading Time back. A frame
 * time is cut to at most a third of a second and then multiplied by the time scale. The resulting
 * game time is spent in physics steps of 0.02 s, and what is left over counts towards later
 * frames.
 */
#include "engine/core/World.hpp"

#include <gtest/gtest.h>

#include <limits>

using Engine::Time;
using Engine::World;

namespace {

struct StepsCase {
    float frameTime;
    float timeScale;
    int frames;
    int physicsSteps;
};

class PhysicsSteps : public ::testing::TestWithParam<StepsCase> {};

TEST_P(PhysicsSteps, FollowGameTime) {
    const StepsCase& c = GetParam();
    World world;
    world.GetTime().SetTimeScale(c.timeScale);
    for (int i = 0; i < c.frames; ++i) world.Step(c.frameTime);
    EXPECT_EQ(world.GetTime().FrameCount(), static_cast<std::uint64_t>(c.frames));
    EXPECT_EQ(world.GetTime().PhysicsStepCount(), static_cast<std::uint64_t>(c.physicsSteps));
    EXPECT_NEAR(world.GetTime().FixedTime(), c.physicsSteps * 0.02, 1e-6);
}

// The steps are the total game time divided by 0.02 s. Ten frames of 0.01 s make five steps, so
// halves must carry over; 60 frames of 1/60 s at scale 3 make 3 s, or 150 steps.
INSTANTIATE_TEST_SUITE_P(Table, PhysicsSteps,
                         ::testing::Values(StepsCase{0.02f, 1, 10, 10}, StepsCase{0.01f, 1, 10, 5},
                                           StepsCase{0.05f, 1, 4, 10}, StepsCase{1.0f / 60, 1, 60, 50},
                                           StepsCase{1.0f / 60, 3, 60, 150}, // a higher scale runs more
                                           StepsCase{0.02f, 0.5f, 10, 5},
                                           StepsCase{1.0f, 1, 3, 50}, // each frame cut to 1/3 s
                                           StepsCase{0.02f, 0, 10, 0}));

TEST(GameTime, LongFramesAreCutToAThirdOfASecondBeforeTheTimeScale) {
    World world;
    world.GetTime().SetTimeScale(3);
    world.Step(2.0f);
    const Time& time = world.GetTime();
    // 2 s is cut to 1/3 s and then tripled to 1 s; scaling first would leave only 1/3 s.
    EXPECT_FLOAT_EQ(time.UnscaledDeltaTime(), 1.0f / 3);
    EXPECT_FLOAT_EQ(time.FrameDeltaTime(), 1.0f);
    EXPECT_NEAR(time.Now(), 1.0, 1e-6);
}

TEST(GameTime, DeltaTimeIsTheStepInsidePhysicsAndTheFrameElsewhere) {
    struct Reader : Engine::Behaviour {
        // Negative at first, so a hook that never ran would fail the checks.
        float fixed = -1, frame = -1;
        void FixedUpdate() override { fixed = GetWorld().GetTime().DeltaTime(); }
        void Update() override { frame = GetWorld().GetTime().DeltaTime(); }
    };
    World world;
    world.CreateScene("Main");
    Reader& reader = world.CreateGameObject("Reader").AddComponent<Reader>();
    world.GetTime().SetTimeScale(2);
    world.Step(0.05f);
    world.Step(0.05f);
    EXPECT_FLOAT_EQ(reader.fixed, 0.02f);
    // 0.05 s at scale 2 is 0.1 s, while FixedUpdate sees the step of 0.02 s.
    EXPECT_FLOAT_EQ(reader.frame, 0.1f);
    EXPECT_FALSE(world.GetTime().InPhysicsStep());
}

TEST(GameTime, InvalidFrameTimesAndScalesCountAsZero) {
    World world;
    world.Step(-1.0f);
    world.Step(std::numeric_limits<float>::quiet_NaN());
    // Compared exactly, because a NaN that once got into the sum would stay in it.
    EXPECT_EQ(world.GetTime().Now(), 0.0);
    // Both steps still count as frames although they add no time.
    EXPECT_EQ(world.GetTime().FrameCount(), 2u);

    world.GetTime().SetTimeScale(-2);
    EXPECT_EQ(world.GetTime().TimeScale(), 0);
    world.GetTime().SetTimeScale(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(world.GetTime().TimeScale(), 0);
    world.GetTime().SetFixedDeltaTime(0);
    EXPECT_GT(world.GetTime().FixedDeltaTime(), 0) << "a zero step would never end a frame";
}

} // namespace
