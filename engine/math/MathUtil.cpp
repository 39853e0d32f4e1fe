#include "engine/math/MathUtil.hpp"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979f;

float WrapDegrees(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0) wrapped += 360.0f;
    if (wrapped >= 360.0f) wrapped -= 360.0f;
    return wrapped;
}
} // namespace

bool IsFinite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool IsFinite(const Quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

float Clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }

float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }

Vec3 LerpUnclamped(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }

float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

template <class V> static V MoveTowardsImpl(const V& current, const V& target, float maxDistance) {
    V delta = target - current;
    float distance = glm::length(delta);
    if (distance == 0.0f || (maxDistance >= 0 && distance <= maxDistance)) return target;
    return current + delta / distance * maxDistance;
}

Vec2 MoveTowards(const Vec2& current, const Vec2& target, float maxDistance) {
    return MoveTowardsImpl(current, target, maxDistance);
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistance) {
    return MoveTowardsImpl(current, target, maxDistance);
}

Vec3 RotateTowards(const Vec3& current, const Vec3& target, float maxRadians, float maxLengthDelta) {
    float currentLength = glm::length(current);
    float targetLength = glm::length(target);
    if (currentLength <= kNormalizeEpsilon || targetLength <= kNormalizeEpsilon)
        return MoveTowards(current, target, maxLengthDelta);

    Vec3 from = current / currentLength;
    Vec3 to = target / targetLength;
    float cosine = std::clamp(glm::dot(from, to), -1.0f, 1.0f);
    float angle = std::acos(cosine);
    float length = MoveTowards(currentLength, targetLength, maxLengthDelta);
    if (angle <= maxRadians) return to * length;

    // Axis of the turn. Opposite vectors leave it open: the perpendicular nearest
    // world up, so that opposite headings on the ground turn about up (a character
    // turns round rather than pitching over); world right's perpendicular for
    // vectors along up.
    Vec3 axis = glm::cross(from, to);
    if (glm::length(axis) <= kNormalizeEpsilon) {
        axis = Vectors::Up - from * glm::dot(Vectors::Up, from);
        if (glm::length(axis) <= kNormalizeEpsilon) axis = glm::cross(from, Vectors::Right);
    }
    axis = glm::normalize(axis);
    Vec3 turned = glm::angleAxis(maxRadians, axis) * from;
    return glm::normalize(turned) * length;
}

float Angle(const Vec3& from, const Vec3& to) {
    float denominator = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denominator < 1e-15f) return 0.0f;
    float cosine = std::clamp(glm::dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * kRadToDeg;
}

float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis) {
    float unsignedAngle = Angle(from, to);
    float sign = glm::dot(axis, glm::cross(from, to)) < 0 ? -1.0f : 1.0f;
    return unsignedAngle * sign;
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    Vec3 z = Normalized(forward);
    if (z == Vec3(0)) return kIdentityRotation;
    Vec3 x = glm::cross(up, z);
    if (glm::length(x) <= kNormalizeEpsilon) {
        // Looking along `up`: keep right as close to world right as forward allows
        // (straight up or down is then a pure pitch).
        x = Vectors::Right - z * glm::dot(Vectors::Right, z);
        if (glm::length(x) <= kNormalizeEpsilon) x = glm::cross(Vectors::Up, z);
    }
    x = glm::normalize(x);
    Vec3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

Quat AngleAxis(float degrees, const Vec3& axis) { return glm::angleAxis(degrees * kDegToRad, Normalized(axis)); }

Quat FromEuler(const Vec3& degrees) {
    Quat yaw = glm::angleAxis(degrees.y * kDegToRad, Vectors::Up);
    Quat pitch = glm::angleAxis(degrees.x * kDegToRad, Vectors::Right);
    Quat roll = glm::angleAxis(degrees.z * kDegToRad, Vectors::Forward);
    return yaw * pitch * roll;
}

Vec3 ToEuler(const Quat& rotation) {
    glm::mat3 m = glm::mat3_cast(glm::normalize(rotation)); // m[column][row]
    // The forward column is (cos x sin y, -sin x, cos x cos y); the up row of
    // the right and up columns is (cos x sin z, cos x cos z).
    float cosPitch = std::sqrt(m[2][0] * m[2][0] + m[2][2] * m[2][2]);
    float x = std::atan2(-m[2][1], cosPitch);
    float y, z;
    if (cosPitch > 1e-6f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Straight up or down: yaw and roll turn about the same axis; all of it goes to yaw.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {WrapDegrees(x * kRadToDeg), WrapDegrees(y * kRadToDeg), WrapDegrees(z * kRadToDeg)};
}

} // namespace Engine
