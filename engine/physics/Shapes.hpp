#pragma once
// World-space collision shapes and the geometry on them: bounds, overlap,
// penetration and ray tests. A sphere is a capsule whose segment is a point,
// so every query handles two kinds only: oriented boxes and capsules.
#include "engine/math/MathUtil.hpp"

#include <cstdint>

namespace Engine {

struct Aabb {
    Vec3 min{0};
    Vec3 max{0};

    bool Overlaps(const Aabb& other) const {
        return min.x <= other.max.x && max.x >= other.min.x && min.y <= other.max.y && max.y >= other.min.y &&
               min.z <= other.max.z && max.z >= other.min.z;
    }
    Aabb Expanded(float margin) const { return {min - Vec3(margin), max + Vec3(margin)}; }
    Aabb Merged(const Aabb& other) const { return {glm::min(min, other.min), glm::max(max, other.max)}; }
};

struct WorldShape {
    enum class Kind : std::uint8_t { Box, Capsule };
    Kind kind = Kind::Capsule;
    // Box: centre, unit axes and half extents along them.
    Vec3 center{0};
    Vec3 axes[3] = {Vectors::Right, Vectors::Up, Vectors::Forward};
    Vec3 halfExtents{0};
    // Capsule: the segment a-b swept by a sphere of `radius` (a == b for a sphere).
    Vec3 a{0};
    Vec3 b{0};
    float radius = 0;
    Aabb bounds;

    static WorldShape Box(const Vec3& center, const Quat& rotation, const Vec3& halfExtents);
    static WorldShape Capsule(const Vec3& a, const Vec3& b, float radius);
    static WorldShape Sphere(const Vec3& center, float radius) { return Capsule(center, center, radius); }
};

// How to push one shape out of another: move it by normal * depth.
struct Penetration {
    Vec3 normal{0};
    float depth = 0;
};

namespace Geometry {

Vec3 ClosestPointOnSegment(const Vec3& point, const Vec3& a, const Vec3& b);
// Closest points p (on a0-a1) and q (on b0-b1) of two segments.
void ClosestPointsOfSegments(const Vec3& a0, const Vec3& a1, const Vec3& b0, const Vec3& b1, Vec3& p, Vec3& q);
Vec3 ClosestPointOnBox(const WorldShape& box, const Vec3& point);
// Squared distance between a segment and a box; p on the segment, q on the box.
float SegmentBoxDistanceSquared(const Vec3& a, const Vec3& b, const WorldShape& box, Vec3& p, Vec3& q);

bool Overlap(const WorldShape& first, const WorldShape& second);

// How far and where to push `capsule` out of `other`; depth 0 when they do not overlap.
Penetration CapsulePenetration(const WorldShape& capsule, const WorldShape& other);

// Distance along the unit `direction` at which the ray enters `shape`, within
// maxDistance. A ray that starts inside the shape does not hit it.
bool Raycast(const WorldShape& shape, const Vec3& origin, const Vec3& direction, float maxDistance, float& distance,
             Vec3& normal);

} // namespace Geometry
} // namespace Engine
