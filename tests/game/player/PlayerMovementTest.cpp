/*
 * Drives the hero's movement component frame by frame on a HeroRig and checks the numbers it
 * leaves behind. A test sets the input (a held stick, a target or both), steps frames, then reads
 * the body's transform, the smoothed stick axis, the aim weight, the animation axes or fields
 * fetched by name. The heading comes from the target when there is one and from the stick
 * otherwise. Expected values are mostly a rate times the frame length, so frames of 0.1 s give
 * round numbers, and at that length a rate of 10 closes a whole gap in one frame.
 */
#include "game/player/PlayerMovement.hpp"

#include "tests/game/player/HeroRig.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

using Engine::Vec2;
using Engine::Vec3;
using Player::PlayerMovement;
using Player::PlayerStatsConfig;
using PlayerTest::GetField;
using PlayerTest::HeroRig;
using PlayerTest::SetField;

namespace {

constexpr float kFrame = PlayerTest::HeroRig::kFrame;
constexpr float kDegrees = 180 / 3.14159265f;

void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The heading in (-180, 180].
float Yaw(const Engine::Transform& transform) {
    // Left turns come back as large angles, so 351 becomes -9 and can be compared with a signed
    // expectation; exactly 180 stays positive.
    float yaw = transform.EulerAngles().y;
    return yaw > 180 ? yaw - 360 : yaw;
}

} // namespace

TEST(PlayerMovement, CreationMakesItTheInstanceAndRemembersTheAimPointsHome) {
    HeroRig rig;
    EXPECT_EQ(PlayerMovement::Instanse(), &rig.movement);
    ExpectNear(GetField<Vec3>(rig.movement, "_homeAimPointPosition"), HeroRig::kAimHome);
}

TEST(PlayerMovement, TheHeroWalksWhereTheStickPointsAtTheStatSpeedWithoutGravity) {
    HeroRig rig;
    rig.stick.Hold({0, 1});
    // The stick is smoothed, so the speed climbs gradually; by now the rest of the gap is too
    // small for the tolerance, and the next single frame covers the full 5 units per second.
    rig.Frames(120);
    Vec3 before = rig.Body().Position();
    rig.Frames(1);
    ExpectNear(rig.Body().Position() - before, {0, 0, 5 * kFrame}, 1e-4f);
    EXPECT_NEAR(rig.Body().Position().y, 0, 1e-6f);
}

TEST(PlayerMovement, ReleasedStickGlidesToAHaltByTheSmoothingFactor) {
    HeroRig rig;
    rig.stick.Hold({1, 0});
    rig.Frames(120);
    rig.stick.Release();
    float x = rig.Smoothed().x;
    for (int frame = 0; frame < 3; ++frame) {
        Vec3 before = rig.Body().Position();
        rig.Frames(1);
        // Each frame keeps the share 1 - 10 * dt of the smoothed axis. The step checked below uses
        // the value after this shrinking, so smoothing has to come before the move within a frame.
        x *= 1 - 10 * kFrame;
        EXPECT_NEAR(rig.Smoothed().x, x, 1e-5f) << "frame " << frame;
        EXPECT_NEAR(rig.Body().Position().x - before.x, x * kFrame * 5, 1e-5f);
    }

    rig.Frames(1, 0.1f); // a frame of 0.1 s or longer stops it at once
    EXPECT_EQ(rig.Smoothed(), Vec3(0));
    Vec3 stopped = rig.Body().Position();
    rig.Frames(1);
    EXPECT_EQ(rig.Body().Position(), stopped);
}

TEST(PlayerMovement, AnyDeflectionWalksAtFullSpeed) {
    std::optional<Vec3> reference;
    for (float deflection : {1.0f, 0.3f, 0.02f}) {
        SCOPED_TRACE(deflection);
        HeroRig rig;
        rig.stick.Hold({deflection, 0});
        rig.Frames(30);
        ExpectNear(GetField<Vec3>(rig.movement, "summaryMoveAxis"), {1, 0, 0});
        // The full deflection runs first and sets the distance that the weaker ones must match,
        // glide at the start included.
        if (!reference) reference = rig.Body().Position();
        ExpectNear(rig.Body().Position(), *reference, 1e-4f);
    }
}

TEST(PlayerMovement, ASpeedOfZeroKeepsTheHeroInPlaceWhileTheAnimationFollowsTheStick) {
    // The first number is the walking speed, the second the animation speed: the body stays put
    // while the vertical axis still climbs to 1.5.
    HeroRig rig({.stat = {0, 1.5f}});
    rig.stick.Hold({0, 1});
    rig.Frames(120);
    ExpectNear(rig.Body().Position(), {0, 0, 0});
    EXPECT_NEAR(rig.Vertical(), 1.5f, 1e-3f);
}

TEST(PlayerMovement, WithATargetTheBodyTurnsByAShareOfTheAngleLeft) {
    struct Case {
        const char* what;
        Vec3 target;
        float expectedYaw; // after one frame of 0.1 s with BodyRotationSpeed 1
    };
    // One frame turns the body by angle left * speed * dt, so straight behind gives 180 * 1 * 0.1
    // = 18 and a right angle gives 9. The height of 3 in the second row changes nothing, because
    // only the horizontal direction counts; directly above or below there is none, hence no turn.
    const Case cases[] = {
        {"straight behind: +180, the fastest turn", {0, 0, -10}, 18},
        {"to the right", {10, 3, 0}, 9},
        {"to the left", {-10, 0, 0}, -9},
        {"ahead", {0, 0, 10}, 0},
        {"straight above: no turn", {0, 20, 0}, 0},
        {"straight below: no turn", {0, -5, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HeroRig rig;
        rig.Target(c.target);
        rig.Frames(1, 0.1f);
        EXPECT_NEAR(Yaw(rig.Body()), c.expectedYaw, 1e-3f);
        // The body starts at yaw 0, so the turn stored in dir equals the yaw after this one frame.
        EXPECT_NEAR(GetField<Vec3>(rig.movement, "dir").y, c.expectedYaw, 1e-3f);
    }
}

TEST(PlayerMovement, TheTurnTowardsATargetEasesInWithoutOvershooting) {
    // Speed 5 with 0.1 s frames halves the angle left each time: 45, 67.5, 78.75 and so on towards
    // 90, never past it.
    HeroRig rig({.bodyRotationSpeed = 5});
    rig.Target({10, 0, 0});
    float last = 0;
    for (int frame = 0; frame < 100; ++frame) {
        rig.Frames(1, 0.1f);
        float yaw = Yaw(rig.Body());
        EXPECT_GE(yaw, last);
        EXPECT_LE(yaw, 90 + 1e-3f);
        last = yaw;
    }
    EXPECT_NEAR(last, 90, 0.05f); // float acos cannot resolve the last hundredths of a degree
}

TEST(PlayerMovement, TheAimWeightRisesWhileTheTargetIsAheadOfTheBoneAndFallsOtherwise) {
    HeroRig ahead;
    ahead.Target({0, 1.2f, 10});
    // The weight changes by 3 per second times the cosine between the bone's forward and the
    // target. Dead ahead the cosine is 1, which adds 0.3 a frame until the weight is capped at 1.
    for (float expected : {0.3f, 0.6f, 0.9f, 1.0f, 1.0f}) {
        ahead.Frames(1, 0.1f);
        EXPECT_NEAR(ahead.aim.GetWeight(), expected, 1e-4f);
    }

    HeroRig behind;
    behind.aim.SetWeight(1);
    behind.Target({0, 1.2f, -10});
    behind.Frames(1, 0.1f);
    // The body turned 18 degrees first; the target is still behind the bone.
    EXPECT_NEAR(behind.aim.GetWeight(), 1 + std::cos((180 - 18) / kDegrees) * 0.3f, 1e-4f);

    HeroRig none;
    none.aim.SetWeight(1);
    // With no target the fall is a flat 0.3 a frame, and the last step from 0.1 stops at 0 instead
    // of going negative.
    for (float expected : {0.7f, 0.4f, 0.1f, 0.0f, 0.0f}) {
        none.Frames(1, 0.1f);
        EXPECT_NEAR(none.aim.GetWeight(), expected, 1e-4f);
    }
}

TEST(PlayerMovement, TheAimPointStandsTenUnitsAlongTheRotatorTowardsTheTarget) {
    HeroRig rig({.aimingSpeed = 10}); // with 0.1 s frames the rotator reaches the target's direction at once
    Vec3 targetPosition{6, 4, 3};
    rig.Target(targetPosition);
    rig.Frames(1, 0.1f);
    Vec3 rotatorPosition = rig.aimRotator.GetTransform().Position();
    Vec3 towards = Engine::Normalized(targetPosition - rotatorPosition);
    ExpectNear(rig.aimRotator.GetTransform().Forward(), towards);
    ExpectNear(rig.aimPoint.GetTransform().Position(), rotatorPosition + 10.0f * towards, 1e-3f);
}

TEST(PlayerMovement, AfterTheTargetIsLostTheAimFadesAndTheAimPointEasesHome) {
    HeroRig rig;
    rig.Target({5, 1.2f, 5});
    rig.Frames(10, 0.1f);
    float weight = rig.aim.GetWeight();
    // Both checks protect the ones below: the weight must have room to lose 0.3 without reaching
    // 0, and the point must be well away from home for its return to show.
    ASSERT_GT(weight, 0.5f);
    Vec3 away = rig.aimPoint.GetTransform().LocalPosition();
    ASSERT_GT(glm::length(away - HeroRig::kAimHome), 1);

    rig.attack.CurrentTarget = nullptr;
    rig.Frames(1, 0.1f);
    EXPECT_NEAR(rig.aim.GetWeight(), weight - 0.3f, 1e-4f);
    // A tenth of the gap closes per 0.1 s frame. After 100 more frames about 0.9^100, or 0.00003,
    // of it is left, well within the last tolerance.
    ExpectNear(rig.aimPoint.GetTransform().LocalPosition(), away + (HeroRig::kAimHome - away) * 0.1f);
    rig.Frames(100, 0.1f);
    ExpectNear(rig.aimPoint.GetTransform().LocalPosition(), HeroRig::kAimHome, 1e-3f);
}

TEST(PlayerMovement, ADestroyedTargetOrAMissingAttackComponentCountsAsNoTarget) {
    HeroRig destroyed;
    destroyed.aim.SetWeight(1);
    destroyed.Target({0, 1.2f, 10});
    destroyed.world.Destroy(*destroyed.target);
    destroyed.Frames(1, 0.1f);
    EXPECT_NEAR(destroyed.aim.GetWeight(), 0.7f, 1e-4f);

    HeroRig missing;
    missing.aim.SetWeight(1);
    missing.Target({0, 1.2f, 10});
    // The target itself is still alive here; only the reference through which the movement reaches
    // it is emptied.
    SetField(missing.movement, "AimSourse", Engine::Ref<PlayerDamage>());
    missing.Frames(1, 0.1f);
    EXPECT_NEAR(missing.aim.GetWeight(), 0.7f, 1e-4f);
}

TEST(PlayerMovement, WithoutATargetTheBodyFollowsTheStickAndTurnsOnBrieflyAfterRelease) {
    HeroRig rig;
    rig.stick.Hold({1, 0});
    rig.Frames(30);
    float held = Yaw(rig.Body());
    EXPECT_GT(held, 1);
    rig.stick.Release();
    rig.Frames(1);
    EXPECT_GT(Yaw(rig.Body()), held) << "dir shrinks back to zero over a few frames";
    rig.Frames(120);
    float settled = Yaw(rig.Body());
    rig.Frames(10);
    EXPECT_NEAR(Yaw(rig.Body()), settled, 1e-4f);
}

TEST(PlayerMovement, AStickHeldExactlyAgainstTheFacingTurnsTheBodyRoundUpright) {
    HeroRig straight;
    straight.stick.Hold({0, -1});
    straight.Frames(240);
    // The absolute value accepts either way round, since a half turn may end at a yaw just above
    // -180 or just below 180.
    EXPECT_NEAR(std::fabs(Yaw(straight.Body())), 180, 1) << "it faces where it walks";
    // An exact half turn has no unique axis; this makes sure the body swung about the vertical and
    // did not tip over.
    EXPECT_NEAR(straight.Body().Up().y, 1, 1e-4f);
    EXPECT_LT(straight.Body().Position().z, -1) << "it walks";

    HeroRig slanted;
    slanted.stick.Hold({0.02f, -1});
    slanted.Frames(240);
    EXPECT_GT(std::fabs(Yaw(slanted.Body())), 10) << "the smallest sideways part starts the turn";
}

TEST(PlayerMovement, FacingATargetWhileBackingAwayGivesANegativeVertical) {
    struct Case {
        const char* what;
        Vec2 stick;
        float vertical, horizontal;
    };
    for (Case c : {Case{"towards the target", {0, 1}, 2, 0}, Case{"backing away", {0, -1}, -2, 0},
                   Case{"strafing right", {1, 0}, 0, 2}}) {
        SCOPED_TRACE(c.what);
        HeroRig rig;
        // So far off that the hero's own walking hardly shifts the direction, which keeps the body
        // facing +z while the stick moves it in any direction.
        rig.Target({0, 0, 10000});
        rig.stick.Hold(c.stick);
        rig.Frames(90);
        EXPECT_NEAR(rig.Vertical(), c.vertical, 1e-2f);
        EXPECT_NEAR(rig.Horizontal(), c.horizontal, 1e-2f);
        EXPECT_NEAR(GetField<float>(rig.movement, "forwardAnimationAxis"), c.vertical, 1e-2f);
        EXPECT_NEAR(GetField<float>(rig.movement, "rightAnimationAxis"), c.horizontal, 1e-2f);
    }
}

TEST(PlayerMovement, WhileDisabledTheHeroNeitherWalksNorTurns) {
    HeroRig rig;
    rig.stick.Hold({1, 0});
    rig.Frames(30);
    rig.movement.SetEnabled(false);
    Vec3 position = rig.Body().Position();
    float yaw = Yaw(rig.Body());
    float vertical = rig.Vertical();
    rig.Frames(30);
    // Exact comparison is meant: a disabled component must not write these values at all, and the
    // animation axis keeps its last value instead of dropping to 0.
    EXPECT_EQ(rig.Body().Position(), position);
    EXPECT_EQ(Yaw(rig.Body()), yaw);
    EXPECT_EQ(rig.Vertical(), vertical);

    rig.movement.SetEnabled(true);
    // The stick was never released, so a single frame is enough to move on.
    rig.Frames(1);
    EXPECT_GT(rig.Body().Position().x, position.x);
}
