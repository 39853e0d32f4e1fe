#pragma once
// Vector and rotation conventions of the game, over glm.
//
// Left-handed: +X right, +Y up, +Z forward. Rotations are quaternions. Euler
// angles are degrees, applied Z first, then X, then Y; positive yaw turns +Z
// towards +X (clockwise seen from above), positive pitch tilts +Z downwards.
// A signed angle about an axis is positive in the sense of positive rotation
// about it.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr float kNormalizeEpsilon = 0.00001f;

namespace Vectors {
inline const Vec3 Zero{0, 0, 0};
inline const Vec3 One{1, 1, 1};
inline const Vec3 Up{0, 1, 0};
inline const Vec3 Right{1, 0, 0};
inline const Vec3 Forward{0, 0, 1};
} // namespace Vectors

inline const Quat kIdentityRotation{1, 0, 0, 0};

// Long enough to have a direction: Normalized gives it, not zero. Inline
// because agents and labels turn by these hundreds of times a frame.
inline bool Normalizable(const Vec3& v) { return glm::length(v) > kNormalizeEpsilon; }
// Unit vector, or zero for a vector shorter than 0.00001.
inline Vec3 Normalized(const Vec3& v) {
    const float length = glm::length(v);
    return length > kNormalizeEpsilon ? v / length : Vec3(0);
}
inline Vec2 Normalized(const Vec2& v) {
    const float length = glm::length(v);
    return length > kNormalizeEpsilon ? v / length : Vec2(0);
}
// No component is a NaN or an infinity.
bool IsFinite(const Vec3& v);
bool IsFinite(const Quat& q);

float Clamp01(float value);
float Lerp(float a, float b, float t); // t clamped to [0, 1]
Vec3 Lerp(const Vec3& a, const Vec3& b, float t);
Vec3 LerpUnclamped(const Vec3& a, const Vec3& b, float t);

// Moves current towards target by at most maxDistance; lands on target when closer.
float MoveTowards(float current, float target, float maxDelta);
Vec2 MoveTowards(const Vec2& current, const Vec2& target, float maxDistance);
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistance);

// Turns current towards target by at most maxRadians and changes its length
// towards target's by at most maxLengthDelta.
Vec3 RotateTowards(const Vec3& current, const Vec3& target, float maxRadians, float maxLengthDelta);

// Unsigned angle in degrees between two vectors, 0 when either is (near) zero.
float Angle(const Vec3& from, const Vec3& to);
// Angle in degrees from `from` to `to`, positive in the sense of positive rotation about `axis`.
float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis);

// Rotation whose forward is `forward` and whose up leans to `up`; identity for a zero forward.
Quat LookRotation(const Vec3& forward, const Vec3& up = Vectors::Up);
Quat AngleAxis(float degrees, const Vec3& axis);
// Rotation from Euler degrees (applied Z, then X, then Y) and back (each in [0, 360)).
Quat FromEuler(const Vec3& degrees);
Vec3 ToEuler(const Quat& rotation);

} // namespace Engine
