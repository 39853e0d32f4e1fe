/*
 * Checks that the constraint turns one object towards another by a weight, on top of whatever
 * rotation the object already has. The fixture sets the spine, the source and a target at a right
 * angle, the tests change weight or pose, and World::Step applies the constraint before SpineYaw()
 * measures the result.
 */
#include "engine/animation/MultiAimConstraint.hpp"

#include "engine/core/World.hpp"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

class MultiAimConstraintTest : public ::testing::Test {
protected:
    World world;
    Scene& scene = world.CreateScene("Main");
    GameObject& hero = world.CreateGameObject("Hero");
    GameObject& spine = world.CreateGameObject("Spine", hero.GetTransform());
    GameObject& target = world.CreateGameObject("AimPoint");
    MultiAimConstraint& aim = hero.AddComponent<MultiAimConstraint>();

    MultiAimConstraintTest() {
        aim.SetConstrainedObject(&spine);
        aim.SetSourceObject(&target);
        target.GetTransform().SetPosition({10, 0, 0}); // 90 degrees to the right of the spine
    }
    // The angle is measured in world space from world forward, so a turn of the hero counts as
    // well as the spine's own.
    float SpineYaw() const { return SignedAngle(Vectors::Forward, spine.GetTransform().Forward(), Vectors::Up); }
};

TEST_F(MultiAimConstraintTest, AWeightSetOutsideZeroToOneIsClamped) {
    const std::pair<float, float> cases[] = {{-0.5f, 0}, {0, 0}, {0.25f, 0.25f}, {1, 1}, {3, 1}};
    for (auto [set, read] : cases) {
        aim.SetWeight(set);
        EXPECT_FLOAT_EQ(aim.GetWeight(), read) << "set " << set;
    }
}

TEST_F(MultiAimConstraintTest, TheConstrainedObjectTurnsTowardsTheSourceByTheWeight) {
    const std::pair<float, float> cases[] = {{0, 0}, {0.5f, 45}, {1, 90}};
    for (auto [weight, yaw] : cases) {
        aim.SetWeight(weight);
        world.Step(0.1f);
        EXPECT_NEAR(SpineYaw(), yaw, 1e-3f) << "weight " << weight;
        // The second step catches a constraint that builds on its own result: at weight 0.5 that
        // would give 45 and then 67.5 degrees.
        world.Step(0.1f);
        EXPECT_NEAR(SpineYaw(), yaw, 1e-3f) << "weight " << weight << " holds steady over frames";
    }
}

TEST_F(MultiAimConstraintTest, ItWorksOnTopOfTheRotationOthersGiveTheObject) {
    aim.SetWeight(0.5f);
    hero.GetTransform().SetEulerAngles({0, 90, 0}); // the body already faces the target
    world.Step(0.1f);
    EXPECT_NEAR(SpineYaw(), 90, 1e-3f);
    // The hero's 90 and the local -90 cancel out, so the spine faces world forward again. Half of
    // the remaining 90 degrees to the target gives 45.
    spine.GetTransform().SetLocalEulerAngles({0, -90, 0}); // an animation turns the spine back to world forward
    world.Step(0.1f);
    EXPECT_NEAR(SpineYaw(), 45, 1e-3f);
}

TEST_F(MultiAimConstraintTest, DisablingItLeavesTheObjectInItsOwnPose) {
    aim.SetWeight(1);
    world.Step(0.1f);
    aim.SetEnabled(false);
    // The yaw was 90 before, and no step runs in between, so SetEnabled(false) must itself undo
    // the turn.
    EXPECT_NEAR(SpineYaw(), 0, 1e-3f);
}

TEST_F(MultiAimConstraintTest, AMissingOrCoincidentSourceLeavesThePoseAlone) {
    aim.SetWeight(1);
    // With both at one point there is no direction to aim along, and the pose has to stay as it
    // was even at full weight.
    target.GetTransform().SetPosition(spine.GetTransform().Position());
    world.Step(0.1f);
    EXPECT_NEAR(SpineYaw(), 0, 1e-3f);
    world.Destroy(target);
    world.Step(0.1f);
    world.Step(0.1f);
    EXPECT_NEAR(SpineYaw(), 0, 1e-3f);
    // The constraint must not keep a dangling pointer to the destroyed source; it reads as null.
    EXPECT_EQ(aim.SourceObject(), nullptr);
}

} // namespace
