/*
 * Plays adverts against a stepped World and counts the rewards they grant. Time passes only
 * through world.Step, so a test decides exactly when an advert ends, and the reward callback runs
 * inside such a step.
 */
#include "engine/platform/AdvertService.hpp"

#include "engine/base/Log.hpp"
#include "engine/core/World.hpp"

#include <gtest/gtest.h>

namespace {
struct AdvertFixture : ::testing::Test {
    Engine::ScopedLogCapture log;
    Engine::World world;
    Engine::AdvertService& adverts = world.System<Engine::AdvertService>();
    int rewards = 0;
};
} // namespace

TEST_F(AdvertFixture, TheRewardComesOnceAfterTheAdvertHasPlayedInRealTime) {
    adverts.SetDuration(1.0f);
    world.GetTime().SetTimeScale(0); // a paused game does not stop the advert
    ASSERT_TRUE(adverts.Play([&] { ++rewards; }));
    // Four frames make 0.8 of the 1.0 seconds; the fifth completes it.
    for (int frame = 0; frame < 4; ++frame) world.Step(0.2f);
    EXPECT_EQ(rewards, 0);
    EXPECT_TRUE(adverts.IsPlaying());
    world.Step(0.2f);
    EXPECT_EQ(rewards, 1);
    EXPECT_FALSE(adverts.IsPlaying());
    world.Step(0.2f);
    EXPECT_EQ(rewards, 1);
}

TEST_F(AdvertFixture, OneAdvertPlaysAtATime) {
    ASSERT_TRUE(adverts.Play([&] { ++rewards; }));
    // The refused callback would add 100, so a wrong grant could not pass for the right one.
    EXPECT_FALSE(adverts.Play([&] { rewards += 100; }));
    for (int frame = 0; frame < 20; ++frame) world.Step(0.25f);
    EXPECT_EQ(rewards, 1);
}

TEST_F(AdvertFixture, AClosedAdvertGrantsNothing) {
    ASSERT_TRUE(adverts.Play([&] { ++rewards; }));
    world.Step(0.25f);
    adverts.Cancel();
    for (int frame = 0; frame < 20; ++frame) world.Step(0.25f);
    EXPECT_EQ(rewards, 0);
}

TEST_F(AdvertFixture, TheRewardMayStartTheNextAdvert) {
    adverts.SetDuration(0.1f);
    // Captures itself by reference, so it must outlive every advert it starts.
    std::function<void()> reward = [&] {
        if (++rewards < 3) adverts.Play(reward);
    };
    adverts.Play(reward);
    for (int frame = 0; frame < 10; ++frame) world.Step(0.1f);
    EXPECT_EQ(rewards, 3);
}
