/*
 * Pins down the conventions of the maths helpers: which way positive angles turn, the order of
 * Euler angles, and what happens with zero vectors, opposite directions and factors outside 0..1.
 * Single facts have plain tests, while round trips, normalising and moving run over tables. Units
 * differ between helpers: FromEuler, ToEuler, Angle, SignedAngle and AngleAxis work in degrees,
 * RotateTowards in radians.
 */
#include "engine/math/MathUtil.hpp"
#include "tests/engine/math/VectorMatchers.hpp"

#include <gtest/gtest.h>

#include <numbers>

using namespace Engine;
using TestSupport::Near;

namespace {

constexpr float kHalfPi = std::numbers::pi_v<float> / 2;
constexpr float kQuarterPi = std::numbers::pi_v<float> / 4;
const float kRootHalf = std::sqrt(0.5f);

TEST(MathConventions, PositiveYawTurnsForwardTowardsRight) {
    EXPECT_TRUE(Near(FromEuler({0, 90, 0}) * Vectors::Forward, Vectors::Right));
    EXPECT_TRUE(Near(FromEuler({0, -90, 0}) * Vectors::Forward, -Vectors::Right));
    EXPECT_TRUE(Near(FromEuler({0, 90, 0}) * Vectors::Right, -Vectors::Forward));
}

TEST(MathConventions, PositivePitchTiltsForwardDownwards) {
    // Forward drops by sin 30 = 0.5 and keeps cos 30 = sqrt(0.75).
    EXPECT_TRUE(Near(FromEuler({30, 0, 0}) * Vectors::Forward, {0, -0.5f, std::sqrt(0.75f)}));
    EXPECT_TRUE(Near(FromEuler({90, 0, 0}) * Vectors::Forward, -Vectors::Up));
}

TEST(MathConventions, EulerAnglesApplyZThenXThenY) {
    // Roll first turns up to -X; the yaw then turns -X to +Z. (Yaw first would leave -X.)
    EXPECT_TRUE(Near(FromEuler({0, 0, 90}) * Vectors::Up, -Vectors::Right));
    EXPECT_TRUE(Near(FromEuler({0, 90, 90}) * Vectors::Up, Vectors::Forward));
}

struct EulerCase {
    Vec3 degrees;
    bool sameAngles; // false where other angles name the same rotation
};

class EulerRoundTrip : public ::testing::TestWithParam<EulerCase> {};

TEST_P(EulerRoundTrip, ReadsBackTheSameRotation) {
    Quat rotation = FromEuler(GetParam().degrees);
    Vec3 read = ToEuler(rotation);
    // Angles are read into 0 up to but not including 360, so -30 comes back as 330.
    for (float angle : {read.x, read.y, read.z}) {
        EXPECT_GE(angle, 0.0f);
        EXPECT_LT(angle, 360.0f);
    }
    Quat again = FromEuler(read);
    // Two perpendicular axes settle a rotation, so this comparison holds even where the angles
    // read back differ.
    EXPECT_TRUE(Near(again * Vectors::Forward, rotation * Vectors::Forward));
    EXPECT_TRUE(Near(again * Vectors::Up, rotation * Vectors::Up));
    // The wide tolerance leaves room for the pitch of 89.9: close to straight down, tiny rounding
    // in the quaternion becomes a much larger error in the angles.
    if (GetParam().sameAngles) { EXPECT_TRUE(Near(read, GetParam().degrees, 0.05f)); }
}

// Pitch is read back within 90 degrees of level, so 100 turns into 80 with yaw and roll half a
// turn round. At exactly 90, yaw and roll turn about the same line and can't be told apart.
INSTANTIATE_TEST_SUITE_P(Table, EulerRoundTrip,
                         ::testing::Values(EulerCase{{0, 0, 0}, true}, EulerCase{{10, 20, 30}, true},
                                           EulerCase{{350, 45, 10}, true}, EulerCase{{89.9f, 30, 20}, true},
                                           EulerCase{{275, 300, 5}, true},
                                           EulerCase{{-30, -90, 0}, false},  // reads (330, 270, 0)
                                           EulerCase{{100, 0, 0}, false},    // reads (80, 180, 180)
                                           EulerCase{{90, 40, 25}, false})); // straight down: roll goes to yaw

TEST(MathConventions, LookRotationFacesTheDirectionKeepingUpUp) {
    Quat right = LookRotation(Vectors::Right);
    EXPECT_TRUE(Near(right * Vectors::Forward, Vectors::Right));
    EXPECT_TRUE(Near(right * Vectors::Up, Vectors::Up));
    EXPECT_TRUE(Near(ToEuler(right), {0, 90, 0}));

    Quat slanted = LookRotation({1, 1, 0});
    EXPECT_TRUE(Near(slanted * Vectors::Forward, {kRootHalf, kRootHalf, 0}));
    // Right is up cross forward: (0, 1, 0) x (1, 1, 0) = (0, 0, -1).
    EXPECT_TRUE(Near(slanted * Vectors::Right, -Vectors::Forward)) << "right stays level";

    // Here up and forward are parallel and their cross product is zero, so right has to be chosen;
    // the convention is to keep world right.
    Quat up = LookRotation(Vectors::Up);
    EXPECT_TRUE(Near(up * Vectors::Forward, Vectors::Up));
    EXPECT_TRUE(Near(up * Vectors::Right, Vectors::Right)) << "straight up is a pure pitch";

    // A zero vector names no direction; the result must face forward instead of turning into NaN.
    Quat none = LookRotation(Vec3(0));
    EXPECT_TRUE(Near(none * Vectors::Forward, Vectors::Forward));
}

TEST(MathConventions, SignedAngleIsPositiveForPositiveRotationAboutTheAxis) {
    EXPECT_NEAR(SignedAngle(Vectors::Forward, Vectors::Right, Vectors::Up), 90, 1e-4);
    EXPECT_NEAR(SignedAngle(Vectors::Right, Vectors::Forward, Vectors::Up), -90, 1e-4);
    EXPECT_NEAR(SignedAngle(Vectors::Forward, Vectors::Right, -Vectors::Up), -90, 1e-4);
    // Opposite vectors have a zero cross product and so no sign of their own; the convention is
    // +180.
    EXPECT_NEAR(SignedAngle(Vectors::Forward, -Vectors::Forward, Vectors::Up), 180, 1e-4);
    EXPECT_NEAR(Angle(Vectors::Right, {1, 1, 0}), 45, 1e-4);
    EXPECT_NEAR(Angle(Vectors::Forward, -Vectors::Forward), 180, 1e-4);
    EXPECT_EQ(Angle(Vec3(0), Vectors::Forward), 0);
}

struct NormalizeCase {
    Vec3 input;
    Vec3 expected;
};

class Normalizing : public ::testing::TestWithParam<NormalizeCase> {};

TEST_P(Normalizing, GivesZeroBelowTheLimitAndAUnitVectorAbove) {
    EXPECT_TRUE(Near(Normalized(GetParam().input), GetParam().expected, 1e-6f));
    // The flat overload gets x and z of the same row, so every row keeps y at 0.
    Vec2 flat{GetParam().input.x, GetParam().input.z};
    Vec2 flatExpected{GetParam().expected.x, GetParam().expected.z};
    EXPECT_NEAR(glm::length(Normalized(flat) - flatExpected), 0, 1e-6);
}

// The limit itself counts as zero: 0.00001 gives the zero vector, 0.00002 already a unit one.
INSTANTIATE_TEST_SUITE_P(Table, Normalizing,
                         ::testing::Values(NormalizeCase{{0.000009f, 0, 0}, {0, 0, 0}},
                                           NormalizeCase{{0.00001f, 0, 0}, {0, 0, 0}},
                                           NormalizeCase{{0, 0, 0.00002f}, {0, 0, 1}},
                                           NormalizeCase{{3, 0, 4}, {0.6f, 0, 0.8f}},
                                           NormalizeCase{{0, 0, 0}, {0, 0, 0}}));

struct MoveCase {
    Vec3 current;
    Vec3 target;
    float maxDistance;
    Vec3 expected;
};

class MovingTowards : public ::testing::TestWithParam<MoveCase> {};

TEST_P(MovingTowards, StepsByAtMostTheDistanceAndLandsOnTheTarget) {
    const MoveCase& c = GetParam();
    EXPECT_TRUE(Near(MoveTowards(c.current, c.target, c.maxDistance), c.expected));
    // The overload for single numbers sees x alone. It agrees with the vector result because each
    // row moves along x only or leaves x unchanged.
    EXPECT_NEAR(MoveTowards(c.current.x, c.target.x, c.maxDistance), c.expected.x, 1e-5);
}

// Equal points cover the zero distance, where there is no direction to divide out, and the step of
// exactly 3 must land on the target.
INSTANTIATE_TEST_SUITE_P(Table, MovingTowards,
                         ::testing::Values(MoveCase{{0, 0, 0}, {10, 0, 0}, 3, {3, 0, 0}},
                                           MoveCase{{0, 0, 0}, {1, 0, 0}, 3, {1, 0, 0}},
                                           MoveCase{{2, 0, 0}, {2, 0, 0}, 1, {2, 0, 0}},
                                           MoveCase{{0, 0, 0}, {10, 0, 0}, -2, {-2, 0, 0}}, // away
                                           MoveCase{{1, 5, 1}, {1, 5, 4}, 3, {1, 5, 4}},
                                           MoveCase{{0, 0, 0}, {-10, 0, 0}, 3, {-3, 0, 0}}));

TEST(MathConventions, RotateTowardsTurnsByAtMostTheAngleAndStepsTheLength) {
    // The third argument limits the turn in radians, the fourth the change in length.
    EXPECT_TRUE(Near(RotateTowards(Vectors::Forward, Vectors::Right, kQuarterPi, 0), {kRootHalf, 0, kRootHalf}));
    EXPECT_TRUE(Near(RotateTowards(Vectors::Forward, 3.0f * Vectors::Right, kHalfPi, 1), 2.0f * Vectors::Right))
        << "the direction is reached, the length grows by 1 only";
    // Exactly opposite vectors fix no turning axis, so only a right angle and the kept length are
    // checked.
    Vec3 turned = RotateTowards(Vectors::Forward, -Vectors::Forward, kHalfPi, 0);
    EXPECT_NEAR(glm::dot(turned, Vectors::Forward), 0, 1e-5) << "opposite vectors turn about some perpendicular";
    EXPECT_NEAR(glm::length(turned), 1, 1e-5);
    EXPECT_TRUE(Near(RotateTowards(Vec3(0), Vectors::Right, 1, 0.5f), {0.5f, 0, 0})) << "from zero it only moves";
}

TEST(MathConventions, RotateTowardsTurnsOppositeGroundVectorsAboutWorldUp) {
    struct Case {
        Vec3 from;
        Vec3 expected; // after a quarter turn towards -from
    };
    const Case cases[] = {
        {Vectors::Forward, Vectors::Right},
        {-Vectors::Right, Vectors::Forward},
        {{kRootHalf, 0, kRootHalf}, {kRootHalf, 0, -kRootHalf}},
    };
    for (const Case& c : cases) {
        // The start has length 2 and the target 1, yet a length step of 0 must keep 2. The quarter
        // turn is a positive yaw, which takes +Z to +X and -X to +Z.
        Vec3 turned = RotateTowards(2.0f * c.from, -c.from, kHalfPi, 0);
        EXPECT_TRUE(Near(turned, 2.0f * c.expected)) << turned.x << "," << turned.y << "," << turned.z;
    }
    // World up can't serve as the axis for turning up itself, so another one has to step in.
    Vec3 up = RotateTowards(Vectors::Up, -Vectors::Up, kHalfPi, 0);
    EXPECT_NEAR(glm::dot(up, Vectors::Up), 0, 1e-5) << "straight up to straight down still turns";
    EXPECT_NEAR(glm::length(up), 1, 1e-5);
}

TEST(MathConventions, Clamp01AndLerpKeepTheFactorWithinZeroAndOne) {
    EXPECT_EQ(Clamp01(-1), 0);
    EXPECT_EQ(Clamp01(0.25f), 0.25f);
    EXPECT_EQ(Clamp01(3), 1);
    EXPECT_EQ(Lerp(2, 4, 0.5f), 3);
    EXPECT_EQ(Lerp(2, 4, 2), 4);
    EXPECT_EQ(Lerp(2, 4, -1), 2);
    EXPECT_TRUE(Near(Lerp(Vec3(0), {2, 4, 6}, 0.5f), {1, 2, 3}));
    EXPECT_TRUE(Near(Lerp(Vec3(0), {2, 4, 6}, 7), {2, 4, 6}));
    // Factor 2 runs past the end to twice the target, where Lerp would stop at it.
    EXPECT_TRUE(Near(LerpUnclamped(Vec3(0), {2, 4, 6}, 2), {4, 8, 12}));
}

TEST(MathConventions, AngleAxisTurnsByDegreesAboutAnyLengthOfAxis) {
    // The axis has length 5; used as it is, it would give a quaternion that isn't of unit length
    // and so no pure rotation.
    EXPECT_TRUE(Near(AngleAxis(90, {0, 5, 0}) * Vectors::Forward, Vectors::Right));
}

} // namespace
