/*
 * Checks the two cloud pools of CloudManager, "Big" and "Small": when they are filled, which cloud
 * a request takes, and what happens when none is free. The pools exist only after the first step,
 * so the tests step once before they ask for clouds. ActivedParticle serves the big pool and
 * GetSmallParticle the small one, both at the place of a transform.
 */
#include "game/enemies/CloudManager.hpp"

#include "EnemyTestSupport.hpp"

#include <gtest/gtest.h>

using namespace EnemyTest;

namespace {

struct CloudFixture : ::testing::Test, EnemyWorld {
    CloudManager* clouds = nullptr;
    Engine::GameObject* spot = nullptr;

    CloudFixture() {
        // Three clouds of each size, playing for 1 s.
        clouds = &MakeClouds(3, 1);
        spot = &world.CreateGameObject("Spot");
    }
    std::vector<Engine::GameObject*> Pool(std::string_view name) const {
        std::vector<Engine::GameObject*> pool;
        // Child order is kept, so index 0 is the cloud that a request tries first.
        for (auto& child : clouds->GetGameObject().Children())
            if (child->GetName() == name) pool.push_back(child.get());
        return pool;
    }
    void RequestBigAt(Engine::Vec3 where) {
        spot->GetTransform().SetPosition(where);
        clouds->ActivedParticle(spot->GetTransform());
    }
};

} // namespace

TEST_F(CloudFixture, BothPoolsAreFilledBeforeTheFirstFrameWithSwitchedOffClouds) {
    EXPECT_TRUE(Pool("Big").empty());
    clouds->ActivedParticle(spot->GetTransform()); // before the pools exist: dropped
    world.Step(kStep);
    ASSERT_EQ(Pool("Big").size(), 3u);
    ASSERT_EQ(Pool("Small").size(), 3u);
    EXPECT_EQ(PlayingClouds(*clouds, "Big") + PlayingClouds(*clouds, "Small"), 0);
}

TEST_F(CloudFixture, AFourthRequestWithThreePlayingPlaysNothingAndAFinishedCloudIsReusedFirst) {
    world.Step(kStep);
    auto big = Pool("Big");
    RequestBigAt({1, 0, 0});
    StepSeconds(world, 0.5f);
    RequestBigAt({2, 0, 0});
    RequestBigAt({3, 0, 0});
    EXPECT_EQ(PlayingClouds(*clouds, "Big"), 3);
    RequestBigAt({4, 0, 0});
    EXPECT_EQ(PlayingClouds(*clouds, "Big"), 3);
    // Positions 1, 2 and 3 also show that the refused fourth request did not move a cloud that was
    // already playing.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(big[i]->GetTransform().Position().x, float(i + 1));
    EXPECT_EQ(PlayingClouds(*clouds, "Small"), 0); // the other size is untouched

    // The first cloud is now 0.5 + 0.6 = 1.1 s old and over; the other two are at 0.6 s and still
    // playing.
    StepSeconds(world, 0.6f); // the first cloud has ended and switched itself off
    EXPECT_FALSE(big[0]->ActiveSelf());
    EXPECT_EQ(PlayingClouds(*clouds, "Big"), 2);
    RequestBigAt({5, 0, 0});
    EXPECT_TRUE(big[0]->ActiveSelf());
    EXPECT_EQ(big[0]->GetTransform().Position(), Engine::Vec3(5, 0, 0));
    EXPECT_TRUE(big[0]->GetComponent<Engine::ParticleEffect>()->IsPlaying());
}

TEST_F(CloudFixture, ASmallRequestTakesTheEarliestFreeSmallCloudAndKeepsItsRotation) {
    world.Step(kStep);
    auto small = Pool("Small");
    Engine::Quat rotation = small[0]->GetTransform().Rotation();
    // The spot is turned by 90 degrees, so a cloud that took over its rotation would fail the
    // comparison below.
    spot->GetTransform().SetPositionAndRotation({0, 2, 7}, Engine::FromEuler({0, 90, 0}));
    clouds->GetSmallParticle(spot->GetTransform());
    EXPECT_TRUE(small[0]->ActiveSelf());
    EXPECT_FALSE(small[1]->ActiveSelf());
    EXPECT_EQ(small[0]->GetTransform().Position(), Engine::Vec3(0, 2, 7));
    EXPECT_EQ(small[0]->GetTransform().Rotation(), rotation);
    EXPECT_EQ(PlayingClouds(*clouds, "Big"), 0);
}
