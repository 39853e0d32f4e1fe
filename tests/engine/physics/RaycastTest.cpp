/*
 * Tests which collider a ray reports and at what distance, using small scenes whose answers can be
 * worked out by hand. Each test gets a fresh world from the fixture, places colliders along the
 * ray and asks the physics system directly. No step is run, so colliders must be found as soon as
 * they are added, changed or disabled.
 */
#include "engine/core/World.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

class Raycast : public ::testing::Test {
protected:
    Raycast() { world.CreateScene("Test"); }

    template <class T> T& Place(const char* name, Vec3 position) {
        GameObject& object = world.CreateGameObject(name);
        object.GetTransform().SetPosition(position);
        return object.AddComponent<T>();
    }
    PhysicsWorld& Physics() { return world.System<PhysicsWorld>(); }

    World world;
};

TEST_F(Raycast, HitsTheNearerOfTwoCollidersWithPointNormalAndDistance) {
    auto& far = Place<BoxCollider>("Far", {0, 0, 10});
    auto& near = Place<SphereCollider>("Near", {0, 0, 5});
    RaycastHit hit;
    ASSERT_TRUE(Physics().Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, &near);
    // The sphere's near side is half a unit before its centre: 5 - 0.5 = 4.5. The limit of 4 used
    // below is in world units; counted in lengths of the direction {0, 0, 3} it would reach 12 and
    // hit.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
    // The length limit stops short of the sphere; the direction need not be unit.
    EXPECT_FALSE(Physics().Raycast({0, 0, 0}, {0, 0, 3}, hit, 4.0f));
    near.SetEnabled(false);
    ASSERT_TRUE(Physics().Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, &far);
    EXPECT_NEAR(hit.distance, 9.5f, 1e-4f);
}

TEST_F(Raycast, PassesThroughTriggersAndIgnoreRaycastUnlessAsked) {
    auto& wall = Place<BoxCollider>("Wall", {0, 0, 10});
    auto& trigger = Place<SphereCollider>("Volume", {0, 0, 3});
    trigger.isTrigger = true;
    auto& hidden = Place<CapsuleCollider>("Hidden", {0, 0, 6});
    hidden.GetGameObject().SetLayer(Layers::IgnoreRaycast);
    RaycastHit hit;
    // The trigger at z = 3 and the hidden capsule at z = 6 are both nearer than the wall, so the
    // wall is reported only if both are skipped.
    ASSERT_TRUE(Physics().Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, &wall);
    ASSERT_TRUE(
        Physics().Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, kDefaultRaycastLayers, QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.collider, &trigger);
    // The layer mask and the trigger setting act separately: all layers brings in the capsule,
    // while the trigger in front of it is still passed through.
    ASSERT_TRUE(Physics().Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, kAllLayers));
    EXPECT_EQ(hit.collider, &hidden);
    EXPECT_NEAR(hit.distance, 5.5f, 1e-4f);
    // A mask without the wall's layer sees nothing at all.
    EXPECT_FALSE(Physics().Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, 1u << 8));
}

TEST_F(Raycast, AnEndlessRayThatMissesARoundShapeHitsNothing) {
    // Through the corner of the sphere's bounding box, past the sphere itself.
    Place<SphereCollider>("Ball", {0, 0, 5});
    Place<CapsuleCollider>("Post", {5, 0, 5});
    // For the ball, the ray runs 0.45 off centre in both x and y. That is inside its box of half
    // width 0.5, but about 0.64 from its centre line, beyond the radius of 0.5.
    RaycastHit hit;
    for (const Vec3& origin : {Vec3(0.45f, 0.45f, 0), Vec3(5.45f, 0.95f, 0)})
        EXPECT_FALSE(Physics().Raycast(origin, {0, 0, 1}, hit)) << hit.distance;
}

TEST_F(Raycast, StartingInsideAColliderIgnoresIt) {
    Place<CapsuleCollider>("Self", {0, 0, 0});
    auto& target = Place<SphereCollider>("Target", {0, 1, 8});
    RaycastHit hit;
    ASSERT_TRUE(Physics().Raycast({0, 1, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, &target);
}

struct ShapeCase {
    const char* name;
    Vec3 origin, direction;
    bool hits;
    // Compared only when a hit is both expected and found; rows that miss hold 0 as filler.
    float distance;
};

TEST_F(Raycast, MeetsRotatedBoxesAndCapsulesWhereTheyAre) {
    // A box rotated 45 degrees about Y at the origin, 2 wide: its corner points at -Z.
    auto& box = Place<BoxCollider>("Box", {0, 0, 0});
    box.size = {2, 2, 2};
    box.GetTransform().SetEulerAngles({0, 45, 0});
    // A capsule lying along X at z = 30, 4 long, radius 0.5.
    auto& capsule = Place<CapsuleCollider>("Capsule", {0, 0, 30});
    capsule.direction = 0;
    capsule.height = 4;
    const ShapeCase cases[] = {
        {"box corner", {0, 0, -5}, {0, 0, 1}, true, 5 - std::sqrt(2.0f)},
        {"past the box corner", {1.5f, 0, -5}, {0, 0, 1}, false, 0},
        {"capsule side", {1, 0, 25}, {0, 0, 1}, true, 4.5f},
        {"capsule cap", {5, 0, 30}, {-1, 0, 0}, true, 3},
        {"above the capsule", {0, 0.6f, 25}, {0, 0, 1}, false, 0},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        // The limit of 20 keeps rays meant for the box from reaching the capsule behind it.
        // Without it, the ray at x = 1.5 that passes the corner (at about 1.41) would run on
        // towards the capsule, which spans x from -2 to 2.
        bool hits = Physics().Raycast(c.origin, c.direction, hit, 20);
        EXPECT_EQ(hits, c.hits);
        if (hits && c.hits) { EXPECT_NEAR(hit.distance, c.distance, 1e-3f); }
    }
}

} // namespace
