/*
 * Builds boxes and capsules in world space and answers distance, overlap, push-out and ray
 * questions about them. The factories fill in the bounds, which Overlap and CapsulePenetration
 * test first to reject distant pairs cheaply. Pairs involving a capsule are reduced to the
 * distance between its core segment and the other shape's core, with the radii compared
 * afterwards; two boxes go through a separating-axis test instead. Box work is done in the box's
 * own frame, where it becomes axis-aligned. Nothing is kept between calls.
 */
#include "engine/physics/Shapes.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine {

namespace {
// Compared with a squared length, this means a length of 0.001.
constexpr float kEpsilon = 1e-6f;

float Dot(const Vec3& a, const Vec3& b) { return glm::dot(a, b); }

// Any unit vector perpendicular to `v` (which may be zero), preferring horizontal ones.
Vec3 Perpendicular(const Vec3& v) {
    // Crossing with Up gives a horizontal vector, but vanishes when v is itself vertical; Right
    // then serves instead. Only a v close to zero fails both tests and gets Up.
    Vec3 candidate = glm::cross(v, Vectors::Up);
    if (glm::dot(candidate, candidate) < kEpsilon) candidate = glm::cross(v, Vectors::Right);
    if (glm::dot(candidate, candidate) < kEpsilon) return Vectors::Up;
    return glm::normalize(candidate);
}

// The point of the box's local frame, and back.
Vec3 ToBoxLocal(const WorldShape& box, const Vec3& point) {
    // The axes are unit and mutually perpendicular, so three dot products undo the rotation
    // without a matrix inverse.
    Vec3 d = point - box.center;
    return {Dot(d, box.axes[0]), Dot(d, box.axes[1]), Dot(d, box.axes[2])};
}
Vec3 FromBoxLocal(const WorldShape& box, const Vec3& local) {
    return box.center + box.axes[0] * local.x + box.axes[1] * local.y + box.axes[2] * local.z;
}

// Only the part of each coordinate beyond the half extent counts, so points inside give 0. With
// half (1, 1, 1), the point (3, 0.5, -2) has excess (2, 0, 1) and the result is 5.
float LocalDistanceSquared(const Vec3& local, const Vec3& half) {
    Vec3 excess = glm::max(glm::abs(local) - half, Vec3(0));
    return Dot(excess, excess);
}

// Whether the local segment la-lb crosses the box [-half, half], and where.
bool LocalSegmentHitsBox(const Vec3& la, const Vec3& lb, const Vec3& half, float& t) {
    // Clips the parameter range 0..1 against one pair of faces after another. From x = -3 to x = 1
    // with half 1, the x faces leave 0.5..1, so t is 0.5. A segment that starts inside gives t =
    // 0.
    float enter = 0, leave = 1;
    Vec3 d = lb - la;
    for (int i = 0; i < 3; ++i) {
        // Nearly parallel to this pair of faces: dividing would blow up, and the segment stays
        // between them only if its start does.
        if (std::abs(d[i]) < kEpsilon) {
            if (std::abs(la[i]) > half[i]) return false;
            continue;
        }
        float t0 = (-half[i] - la[i]) / d[i];
        float t1 = (half[i] - la[i]) / d[i];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    t = enter;
    return true;
}

// One axis with a gap proves the boxes apart, so each test may return at once. Boxes that just
// touch count as overlapping.
bool BoxesOverlap(const WorldShape& a, const WorldShape& b) {
    // Separating axes: three face axes of each box and the nine edge crossings.
    float r[3][3], absR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            r[i][j] = Dot(a.axes[i], b.axes[j]);
            // The cross product of two parallel edges is nearly zero, and rounding alone could
            // then show a false gap. The added epsilon keeps the right-hand side slightly larger.
            absR[i][j] = std::abs(r[i][j]) + kEpsilon;
        }
    Vec3 d = b.center - a.center;
    // With the centre offset in a's frame, the tests below need only r and absR.
    Vec3 t{Dot(d, a.axes[0]), Dot(d, a.axes[1]), Dot(d, a.axes[2])};
    const Vec3& ea = a.halfExtents;
    const Vec3& eb = b.halfExtents;
    for (int i = 0; i < 3; ++i) {
        float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
        if (std::abs(t[i]) > ea[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
        if (std::abs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) > ra + eb[j]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
            float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            // The axis is a's edge i crossed with b's edge j, written out in terms of r. It is not
            // normalized, since both sides scale alike.
            if (std::abs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) > ra + rb) return false;
        }
    }
    return true;
}

// The first argument must be a capsule. The result is the distance between the cores, so callers
// still have to account for the radii.
float CapsuleDistanceSquared(const WorldShape& capsule, const WorldShape& other, Vec3& p, Vec3& q) {
    if (other.kind == WorldShape::Kind::Box)
        return Geometry::SegmentBoxDistanceSquared(capsule.a, capsule.b, other, p, q);
    Geometry::ClosestPointsOfSegments(capsule.a, capsule.b, other.a, other.b, p, q);
    Vec3 d = p - q;
    return Dot(d, d);
}

// Needs a unit direction, since the quadratic's leading coefficient is taken as 1. From (-3, 0, 0)
// along +x at a unit sphere in the origin, b = -3, c = 8 and disc = 1, so t = 2. From inside, t
// comes out negative, and callers must check for that.
bool RaySphere(const Vec3& center, float radius, const Vec3& origin, const Vec3& direction, float& t) {
    Vec3 m = origin - center;
    float b = Dot(m, direction);
    float c = Dot(m, m) - radius * radius;
    if (c > 0 && b > 0) return false;
    float disc = b * b - c;
    if (disc < 0) return false;
    t = -b - std::sqrt(disc);
    return true;
}

} // namespace

// The rotation must be a unit quaternion for the axes to be unit. The bounds add up each axis's
// reach in world space: a cube of half extent 1 turned 45 degrees about one axis reaches about
// 1.414 along the other two.
WorldShape WorldShape::Box(const Vec3& center, const Quat& rotation, const Vec3& halfExtents) {
    WorldShape s;
    s.kind = Kind::Box;
    s.center = center;
    s.halfExtents = glm::abs(halfExtents);
    s.axes[0] = rotation * Vectors::Right;
    s.axes[1] = rotation * Vectors::Up;
    s.axes[2] = rotation * Vectors::Forward;
    Vec3 extent{0};
    for (int i = 0; i < 3; ++i) extent += glm::abs(s.axes[i]) * s.halfExtents[i];
    s.bounds = {center - extent, center + extent};
    s.a = s.b = center;
    return s;
}

WorldShape WorldShape::Capsule(const Vec3& a, const Vec3& b, float radius) {
    WorldShape s;
    s.kind = Kind::Capsule;
    s.a = a;
    s.b = b;
    s.radius = std::abs(radius);
    s.center = (a + b) * 0.5f;
    s.bounds = {glm::min(a, b) - Vec3(s.radius), glm::max(a, b) + Vec3(s.radius)};
    return s;
}

namespace Geometry {

Vec3 ClosestPointOnSegment(const Vec3& point, const Vec3& a, const Vec3& b) {
    Vec3 ab = b - a;
    float lengthSquared = Dot(ab, ab);
    // A segment this short is treated as a point, which also avoids dividing by zero.
    if (lengthSquared < kEpsilon) return a;
    float t = std::clamp(Dot(point - a, ab) / lengthSquared, 0.0f, 1.0f);
    return a + ab * t;
}

// Solves for s on the infinite lines, derives t from it, and when t leaves 0..1 clamps it and
// solves s again for that end. For (0,0,0)-(2,0,0) and (1,1,0)-(1,3,0), s = 0.5 and t = -0.5; t
// becomes 0, s stays 0.5, and the points are (1,0,0) and (1,1,0).
void ClosestPointsOfSegments(const Vec3& a0, const Vec3& a1, const Vec3& b0, const Vec3& b1, Vec3& p, Vec3& q) {
    Vec3 d1 = a1 - a0, d2 = b1 - b0, r = a0 - b0;
    float a = Dot(d1, d1), e = Dot(d2, d2), f = Dot(d2, r);
    float s = 0, t = 0;
    if (a < kEpsilon && e < kEpsilon) {
        p = a0;
        q = b0;
        return;
    }
    if (a < kEpsilon) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        float c = Dot(d1, r);
        if (e < kEpsilon) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            float b = Dot(d1, d2);
            float denom = a * e - b * b;
            // Parallel segments have no unique solution, so s starts at 0 and the clamping of t
            // below corrects it where needed.
            s = denom > kEpsilon ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    p = a0 + d1 * s;
    q = b0 + d2 * t;
}

// A point inside the box comes back as itself, not moved to the surface.
Vec3 ClosestPointOnBox(const WorldShape& box, const Vec3& point) {
    Vec3 local = glm::clamp(ToBoxLocal(box, point), -box.halfExtents, box.halfExtents);
    return FromBoxLocal(box, local);
}

// Measures in the box's frame, which keeps distances and the parameter t unchanged, so p can be
// taken from the world-space segment.
float SegmentBoxDistanceSquared(const Vec3& a, const Vec3& b, const WorldShape& box, Vec3& p, Vec3& q) {
    Vec3 la = ToBoxLocal(box, a), lb = ToBoxLocal(box, b);
    const Vec3& half = box.halfExtents;
    float hit = 0;
    if (LocalSegmentHitsBox(la, lb, half, hit)) {
        p = q = a + (b - a) * hit;
        return 0;
    }
    // The squared distance to a convex set is convex along the segment: a
    // golden-section search finds its minimum.
    constexpr float kRatio = 0.6180339887f;
    float lo = 0, hi = 1;
    float x1 = hi - kRatio * (hi - lo), x2 = lo + kRatio * (hi - lo);
    float f1 = LocalDistanceSquared(la + (lb - la) * x1, half);
    float f2 = LocalDistanceSquared(la + (lb - la) * x2, half);
    // Each round keeps one of the two samples and computes only one new one, which works because
    // the ratio squared equals one minus the ratio. The range shrinks to 0.618 of its size each
    // time and falls below 1e-5 after about 24 rounds.
    for (int i = 0; i < 40 && hi - lo > 1e-5f; ++i) {
        if (f1 <= f2) {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - kRatio * (hi - lo);
            f1 = LocalDistanceSquared(la + (lb - la) * x1, half);
        } else {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + kRatio * (hi - lo);
            f2 = LocalDistanceSquared(la + (lb - la) * x2, half);
        }
    }
    float t = (lo + hi) * 0.5f;
    // The ends themselves may be closest; the search only narrows the inside.
    float best = LocalDistanceSquared(la + (lb - la) * t, half);
    for (float end : {0.0f, 1.0f}) {
        float value = LocalDistanceSquared(la + (lb - la) * end, half);
        if (value < best) {
            best = value;
            t = end;
        }
    }
    Vec3 local = la + (lb - la) * t;
    p = a + (b - a) * t;
    q = FromBoxLocal(box, glm::clamp(local, -half, half));
    return best;
}

bool Overlap(const WorldShape& first, const WorldShape& second) {
    if (!first.bounds.Overlaps(second.bounds)) return false;
    if (first.kind == WorldShape::Kind::Box && second.kind == WorldShape::Kind::Box) return BoxesOverlap(first, second);
    // At least one shape is a capsule here; if both are, the first takes that role.
    const WorldShape& capsule = first.kind == WorldShape::Kind::Capsule ? first : second;
    const WorldShape& other = &capsule == &first ? second : first;
    Vec3 p, q;
    float reach = capsule.radius + (other.kind == WorldShape::Kind::Capsule ? other.radius : 0.0f);
    return CapsuleDistanceSquared(capsule, other, p, q) <= reach * reach;
}

// The normal points from other towards the capsule. Shapes that merely touch give depth 0,
// although Overlap counts them as overlapping. A core 0.3 above a box top with radius 0.5 is
// pushed up by 0.2.
Penetration CapsulePenetration(const WorldShape& capsule, const WorldShape& other) {
    if (!capsule.bounds.Overlaps(other.bounds)) return {};
    Vec3 p, q;
    float reach = capsule.radius + (other.kind == WorldShape::Kind::Capsule ? other.radius : 0.0f);
    float distanceSquared = CapsuleDistanceSquared(capsule, other, p, q);
    if (distanceSquared >= reach * reach) return {};
    float distance = std::sqrt(distanceSquared);
    // Closer than this, p - q is too short to give a reliable direction.
    if (distance > 1e-4f) return {(p - q) / distance, reach - distance};
    if (other.kind == WorldShape::Kind::Capsule) {
        // Cores touch: push sideways off the other capsule's axis.
        return {Perpendicular(other.b - other.a), reach};
    }
    // The core crosses the box: leave through the face that needs the shortest push.
    Penetration best{Vectors::Up, std::numeric_limits<float>::max()};
    for (int i = 0; i < 3; ++i) {
        float pa = Dot(capsule.a - other.center, other.axes[i]);
        float pb = Dot(capsule.b - other.center, other.axes[i]);
        // The push along +axis must lift the lower core end a full radius past the face. With half
        // extent 1, radius 0.5 and ends at -0.2 and 0.8, up is 1.7 and down is 2.3, so up wins.
        float up = other.halfExtents[i] + capsule.radius - std::min(pa, pb);
        float down = std::max(pa, pb) + other.halfExtents[i] + capsule.radius;
        if (up < best.depth) best = {other.axes[i], up};
        if (down < best.depth) best = {-other.axes[i], down};
    }
    return best;
}

// distance and normal are written only on a hit.
bool Raycast(const WorldShape& shape, const Vec3& origin, const Vec3& direction, float maxDistance, float& distance,
             Vec3& normal) {
    if (shape.kind == WorldShape::Kind::Box) {
        Vec3 o = ToBoxLocal(shape, origin);
        Vec3 d{Dot(direction, shape.axes[0]), Dot(direction, shape.axes[1]), Dot(direction, shape.axes[2])};
        const Vec3& half = shape.halfExtents;
        if (glm::all(glm::lessThanEqual(glm::abs(o), half))) return false; // starts inside
        float enter = 0, leave = maxDistance;
        int enterAxis = -1;
        for (int i = 0; i < 3; ++i) {
            if (std::abs(d[i]) < kEpsilon) {
                if (std::abs(o[i]) > half[i]) return false;
                continue;
            }
            float t0 = (-half[i] - o[i]) / d[i];
            float t1 = (half[i] - o[i]) / d[i];
            if (t0 > t1) std::swap(t0, t1);
            // The last face plane crossed on the way in is the one the ray hits, so its axis is
            // kept for the normal.
            if (t0 > enter) {
                enter = t0;
                enterAxis = i;
            }
            leave = std::min(leave, t1);
            if (enter > leave) return false;
        }
        if (enterAxis < 0) return false;
        distance = enter;
        // A ray moving along +axis enters through the negative face, so the normal is turned
        // against the ray.
        normal = shape.axes[enterAxis] * (d[enterAxis] > 0 ? -1.0f : 1.0f);
        return true;
    }
    Vec3 closest = ClosestPointOnSegment(origin, shape.a, shape.b);
    if (glm::dot(origin - closest, origin - closest) <= shape.radius * shape.radius) return false; // starts inside
    float best = std::numeric_limits<float>::max();
    float t = 0;
    // The surface is two end spheres and a cylinder side, and the nearest entry wins. For a
    // sphere, both ends coincide and the side is skipped.
    if (RaySphere(shape.a, shape.radius, origin, direction, t) && t >= 0) best = std::min(best, t);
    if (RaySphere(shape.b, shape.radius, origin, direction, t) && t >= 0) best = std::min(best, t);
    Vec3 axis = shape.b - shape.a;
    float length = glm::length(axis);
    if (length > kEpsilon) {
        axis /= length;
        Vec3 m = origin - shape.a;
        // Without their parts along the axis, the ray and offset reduce the side to a circle test.
        Vec3 dPerp = direction - axis * Dot(direction, axis);
        Vec3 mPerp = m - axis * Dot(m, axis);
        float qa = Dot(dPerp, dPerp), qb = Dot(mPerp, dPerp), qc = Dot(mPerp, mPerp) - shape.radius * shape.radius;
        float disc = qb * qb - qa * qc;
        // A ray nearly parallel to the axis can enter only through an end sphere, and qa would be
        // too small to divide by.
        if (qa > kEpsilon && disc >= 0) {
            t = (-qb - std::sqrt(disc)) / qa;
            // The quadratic describes an endless cylinder, so a hit counts only between the two
            // ends.
            float along = Dot(m + direction * t, axis);
            if (t >= 0 && along >= 0 && along <= length) best = std::min(best, t);
        }
    }
    // Nothing met stays at the largest float, which an endless ray would take for a hit.
    if (best == std::numeric_limits<float>::max() || best > maxDistance) return false;
    distance = best;
    Vec3 point = origin + direction * best;
    normal = Normalized(point - ClosestPointOnSegment(point, shape.a, shape.b));
    return true;
}

} // namespace Geometry
} // namespace Engine
