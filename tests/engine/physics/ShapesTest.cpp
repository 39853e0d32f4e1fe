/*
 * Tests the shape geometry on its own, without a world or colliders. Shapes are built directly in
 * world space and passed to the overlap, distance and penetration functions. Many cases sit just
 * on one side of touching, so a small error in the arithmetic changes the answer.
 */
#include "engine/physics/Shapes.hpp"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

// Takes the full size and halves it for WorldShape::Box. Angles are in degrees, and their order
// here (yaw, roll, pitch) differs from the pitch, yaw, roll that FromEuler is given.
WorldShape Box(Vec3 center, Vec3 size, float yaw = 0, float roll = 0, float pitch = 0) {
    return WorldShape::Box(center, FromEuler({pitch, yaw, roll}), size * 0.5f);
}

struct OverlapCase {
    const char* name;
    WorldShape a, b;
    bool overlap;
};

TEST(Shapes, OverlapTellsTouchingFromSeparatedShapes) {
    // Worked margins: the sphere off the corner is 0.6 away in x and y, about 0.85 in all, against
    // a radius of 0.8. The boxes turned by 45 degrees have faces 1 from their centres along the
    // diagonal; an offset of 1.6 in x and z is 2.26 apart, 1.3 is only 1.84, and the limit is 2.
    // Each ridge rises 1.414, so the crossed ones part above 2.83, between 2.78 and 2.88.
    const OverlapCase cases[] = {
        {"spheres apart", WorldShape::Sphere({0, 0, 0}, 1), WorldShape::Sphere({2.01f, 0, 0}, 1), false},
        {"spheres touching", WorldShape::Sphere({0, 0, 0}, 1), WorldShape::Sphere({1.99f, 0, 0}, 1), true},
        {"capsules crossing", WorldShape::Capsule({-2, 0, 0}, {2, 0, 0}, 0.1f),
         WorldShape::Capsule({0, -2, 0.15f}, {0, 2, 0.15f}, 0.1f), true},
        {"parallel capsules apart", WorldShape::Capsule({-2, 0, 0}, {2, 0, 0}, 0.1f),
         WorldShape::Capsule({-2, 0, 0.25f}, {2, 0, 0.25f}, 0.1f), false},
        {"sphere off a box corner", Box({0, 0, 0}, {2, 2, 2}), WorldShape::Sphere({1.6f, 1.6f, 0}, 0.8f), false},
        {"sphere on a box face", Box({0, 0, 0}, {2, 2, 2}), WorldShape::Sphere({1.7f, 0, 0}, 0.8f), true},
        // Bounds overlap here, but the rotated box's faces do not reach.
        {"rotated boxes past each other's corners", Box({0, 0, 0}, {2, 2, 2}, 45), Box({1.6f, 0, 1.6f}, {2, 2, 2}, 45),
         false},
        {"rotated boxes edge on edge", Box({0, 0, 0}, {2, 2, 2}, 45), Box({1.3f, 0, 1.3f}, {2, 2, 2}, 45), true},
        // A ridge along X under a ridge along Z: only the crossing of two edges separates them.
        {"crossed ridges apart", Box({0, 0, 0}, {2, 2, 2}, 0, 0, 45), Box({0, 2.88f, 0}, {2, 2, 2}, 0, 45), false},
        {"crossed ridges touching", Box({0, 0, 0}, {2, 2, 2}, 0, 0, 45), Box({0, 2.78f, 0}, {2, 2, 2}, 0, 45), true},
        {"capsule through a box", Box({0, 0, 0}, {1, 1, 1}), WorldShape::Capsule({0, -5, 0}, {0, 5, 0}, 0.1f), true},
        {"capsule beside a box", Box({0, 0, 0}, {1, 1, 1}, 45), WorldShape::Capsule({0.9f, -5, 0}, {0.9f, 5, 0}, 0.1f),
         false},
    };
    for (const OverlapCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Geometry::Overlap(c.a, c.b), c.overlap);
        // Swapping the arguments must not change the answer, whichever kind of shape comes first.
        EXPECT_EQ(Geometry::Overlap(c.b, c.a), c.overlap);
    }
}

TEST(Shapes, SegmentToBoxDistanceFindsTheClosestPoints) {
    WorldShape box = Box({0, 0, 0}, {2, 2, 2});
    Vec3 p, q;
    // A slanted segment passing a corner: the closest point is inside the segment, not at an end.
    float d2 = Geometry::SegmentBoxDistanceSquared({3, 2, -1}, {-1, 2, 3}, box, p, q);
    // The segment's midpoint (1, 2, 1) lies 1 above the box corner (1, 1, 1), while its ends are
    // at a squared distance of 5. p is the point on the segment and q the one on the box.
    EXPECT_NEAR(d2, 1.0f, 1e-4f);
    EXPECT_NEAR(q.y, 1.0f, 1e-4f);
    EXPECT_NEAR(p.y, 2.0f, 1e-4f);
    EXPECT_FLOAT_EQ(Geometry::SegmentBoxDistanceSquared({-3, 0, 0}, {3, 0, 0}, box, p, q), 0.0f);
}

TEST(Shapes, CapsulePenetrationPushesOutAlongTheShortestWay) {
    WorldShape floor = Box({0, -1, 0}, {10, 2, 10});
    // The core's lower end is 0.4 above the floor's top at y = 0, so a radius of 0.5 sinks in by
    // 0.1.
    Penetration push = Geometry::CapsulePenetration(WorldShape::Capsule({0, 0.4f, 0}, {0, 1.5f, 0}, 0.5f), floor);
    EXPECT_NEAR(push.normal.y, 1.0f, 1e-4f);
    EXPECT_NEAR(push.depth, 0.1f, 1e-4f);
    // Core inside the box: out through the nearer side face.
    WorldShape pillar = Box({0, 0, 0}, {2, 10, 2});
    // The core is 0.2 inside the face at x = 1, and the radius must clear it as well: 0.2 + 0.5 =
    // 0.7.
    push = Geometry::CapsulePenetration(WorldShape::Capsule({0.8f, -1, 0}, {0.8f, 1, 0}, 0.5f), pillar);
    EXPECT_NEAR(push.normal.x, 1.0f, 1e-4f);
    EXPECT_NEAR(push.depth, 0.7f, 1e-4f);
    // A sphere is accepted in place of a capsule, and a depth of 0 means that the shapes do not
    // touch.
    EXPECT_EQ(Geometry::CapsulePenetration(WorldShape::Sphere({5, 5, 5}, 0.5f), pillar).depth, 0.0f);
}

} // namespace
