#include "engine/base/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/CharacterController.hpp"
#include "engine/physics/PhysicsWorld.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Engine;

namespace {

class CharacterMover : public ::testing::Test {
protected:
    CharacterMover() {
        world.CreateScene("Test");
        GameObject& hero = world.CreateGameObject("Hero");
        mover = &hero.AddComponent<CharacterController>();
        mover->center = {0, 1, 0}; // the position is at the feet
    }

    BoxCollider& Box(Vec3 position, Vec3 size) {
        GameObject& object = world.CreateGameObject("Box");
        object.GetTransform().SetPosition(position);
        auto& box = object.AddComponent<BoxCollider>();
        box.size = size;
        return box;
    }
    Vec3 Position() { return mover->GetTransform().Position(); }

    World world;
    CharacterController* mover = nullptr;
};

TEST_F(CharacterMover, SlidesAlongAWallInsteadOfStopping) {
    Box({2, 1, 0}, {0.2f, 4, 40}); // a wall along Z, its face at x = 1.9
    for (int i = 0; i < 50; ++i) {
        std::uint8_t flags = mover->Move(Vec3(0.1f, 0, 0.1f));
        if (i > 20) { EXPECT_EQ(flags, CollisionSides); }
    }
    EXPECT_NEAR(Position().x, 1.4f, 1e-3f); // touching: face minus radius
    EXPECT_NEAR(Position().z, 5.0f, 1e-3f); // the whole forward part of the move is kept
    EXPECT_NEAR(Position().y, 0.0f, 1e-4f);
    EXPECT_FALSE(mover->IsGrounded());
}

struct TunnelCase {
    const char* name;
    float thickness;
    float speed; // units per second
    int steps;   // physics steps of 0.02 s
};

TEST_F(CharacterMover, NeverPassesThroughAWall) {
    const TunnelCase cases[] = {
        {"thin wall at 20 units per second", 0.02f, 20, 50},
        {"thick wall at 20 units per second", 1.0f, 20, 50},
        {"thin wall, one move of 10 units", 0.02f, 500, 1},
    };
    for (const TunnelCase& c : cases) {
        SCOPED_TRACE(c.name);
        mover->GetTransform().SetPosition({0, 0, 0});
        BoxCollider& wall = Box({3, 1, 0}, {c.thickness, 4, 4});
        for (int i = 0; i < c.steps; ++i) mover->Move(Vec3(c.speed * 0.02f, 0, 0));
        EXPECT_NEAR(Position().x, 3 - c.thickness / 2 - 0.5f, 1e-3f);
        world.Destroy(wall.GetGameObject());
        world.Step(0);
    }
}

// Calls the simple move every physics step, as a walking component would.
class SimpleWalker : public Behaviour {
public:
    Vec3 speed{0};
    bool grounded = false;
    void FixedUpdate() override { grounded = GetGameObject().GetComponent<CharacterController>()->SimpleMove(speed); }
};

TEST_F(CharacterMover, SimpleMoveFallsUnderGravityAndStopsOnGround) {
    auto& walker = mover->GetGameObject().AddComponent<SimpleWalker>();
    walker.speed = {1, 7, 0}; // the y of the speed is ignored
    // One second of physics steps in the air: the fall follows gravity.
    mover->GetTransform().SetPosition({0, 100, 0});
    for (int i = 0; i < 50; ++i) world.Step(0.02f);
    EXPECT_FALSE(walker.grounded);
    float fallen = 100 - Position().y;
    EXPECT_NEAR(fallen, 0.5f * 9.81f, 0.15f);
    EXPECT_NEAR(Position().x, 1.0f, 1e-3f);
    EXPECT_NEAR(mover->Velocity().y, -9.81f, 0.2f);

    // On ground it stays grounded and stops gathering fall speed.
    mover->GetTransform().SetPosition({0, 0.5f, 0});
    Box({0, -1, 0}, {50, 2, 50}); // top face at y = 0
    walker.speed = {2, 0, 0};
    for (int i = 0; i < 100; ++i) world.Step(0.02f);
    EXPECT_TRUE(walker.grounded);
    EXPECT_TRUE(mover->IsGrounded());
    EXPECT_NEAR(Position().y, 0.0f, 0.01f);
    EXPECT_NEAR(mover->Velocity().x, 2.0f, 1e-3f);
    EXPECT_NEAR(mover->Velocity().y, 0.0f, 0.5f);
}

TEST_F(CharacterMover, IgnoresTriggersAndItsOwnChildren) {
    Box({2, 1, 0}, {1, 4, 4}).isTrigger = true;
    GameObject& carried = world.CreateGameObject("Chest", mover->GetTransform());
    carried.AddComponent<BoxCollider>().size = {2, 2, 2};
    mover->Move({5, 0, 0});
    EXPECT_NEAR(Position().x, 5.0f, 1e-4f);
}

TEST_F(CharacterMover, PassesThroughSolidsOnExcludedLayersButNotThroughOthers) {
    constexpr int kCrowdLayer = 8;
    mover->excludeLayers = 1 << kCrowdLayer;
    Box({2, 1, 0}, {1, 4, 4}).GetGameObject().SetLayer(kCrowdLayer);
    Box({6, 1, 0}, {1, 4, 4}).GetGameObject().SetLayer(kCrowdLayer + 1); // a wall, faces at x = 5.5 and 6.5
    mover->Move({8, 0, 0});
    EXPECT_NEAR(Position().x, 5.0f, 1e-3f) << "through the crowd, stopped by the wall: face minus radius";
}

TEST_F(CharacterMover, LeavesAnOverlapThroughTheNearestFace) {
    // Started half inside a box, the first move leaves it through the nearest face.
    mover->GetTransform().SetPosition({0.8f, 0, 0});
    Box({0, 1, 0}, {1, 4, 4}); // faces at x = +-0.5
    mover->Move({0, 0, 0});
    EXPECT_NEAR(Position().x, 1.0f, 1e-3f);
    EXPECT_NEAR(Position().y, 0.0f, 1e-3f);
}

} // namespace

TEST_F(CharacterMover, AHugeMoveEndsInBoundedStepsAndNothingEverBecomesNonFinite) {
    Engine::ScopedLogCapture log;
    mover->Move(Vec3(6e9f, 0, 0));                              // a step count that grew with the distance never ended
    EXPECT_NEAR(Position().x, 6e9f, 6e5f);                      // the sum of its steps
    for (int i = 0; i < 3; ++i) mover->Move(Vec3(3e38f, 0, 0)); // the second would reach infinity
    EXPECT_TRUE(IsFinite(Position())) << Position().x;
    EXPECT_GT(Position().x, 1e38f);
    mover->Move(Vec3(std::nanf(""), 0, 0));
    mover->Move(Vec3(0, std::numeric_limits<float>::infinity(), 0));
    EXPECT_TRUE(IsFinite(Position()));
    ASSERT_EQ(log.Texts().size(), 1u) << "said once per mover, not per frame";
    EXPECT_NE(log.Texts()[0].find("\"Hero\""), std::string::npos) << log.Texts()[0];
}
