/*
 * Steps a world with one object once and checks that the frame is counted.
 */
#include "engine/core/World.hpp"

#include <gtest/gtest.h>

TEST(Smoke, WorldSteps) {
    Engine::World world;
    world.CreateScene("Main");
    world.CreateGameObject("A");
    world.Step(0.02f);
    EXPECT_EQ(world.GetTime().FrameCount(), 1u);
}
