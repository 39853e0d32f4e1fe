/*
 * Checks what an Animator writes into the transforms below its object while clips play. The tests
 * build Hero > Body > Bow, start a controller whose Draw clip moves the bow and scales the hero
 * while Hit tilts only the body, and compare local transforms after world steps. They also hold
 * the animator to giving back the rest pose, the transforms as they were before it played, when a
 * state is left or the object is enabled again.
 */
#include "engine/animation/Animator.hpp"
#include "ControllerShelf.hpp"
#include "engine/base/Log.hpp"
#include "engine/core/World.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Engine;

namespace {

// Track paths start below the animator's object, and an empty path is that object itself. The two
// clips share no track, so whatever Draw moved has to return to rest while Hit plays.
const char* kHero = R"({
  "parameters": [{"name": "hit", "type": "trigger"}],
  "clips": [
    {"name": "Draw", "length": 1, "loop": true, "tracks": [
      {"path": "Body/Bow", "property": "position",
       "keys": [{"time": 0.2, "value": [0, 0, 0]}, {"time": 0.6, "value": [0, 0, -0.4]}]},
      {"path": "Body/Bow", "property": "rotation",
       "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 90, 0]}]},
      {"path": "", "property": "scale", "keys": [{"time": 0, "value": [1, 1, 1]}, {"time": 1, "value": [2, 2, 2]}]}]},
    {"name": "Hit", "length": 0.5, "tracks": [
      {"path": "Body", "property": "rotation", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [-90, 0, 0]}]}]}
  ],
  "states": [
    {"name": "Draw", "clip": "Draw", "transitions": [{"to": "Hit", "conditions": [{"parameter": "hit"}]}]},
    {"name": "Hit", "clip": "Hit"}
  ]})";

class ClipPoseTest : public ::testing::Test {
protected:
    World world;
    Scene& scene = world.CreateScene("Main");
    GameObject& hero = world.CreateGameObject("Hero");
    GameObject& body = world.CreateGameObject("Body", hero.GetTransform());
    GameObject& bow = world.CreateGameObject("Bow", body.GetTransform());
    Animator* animator = nullptr;
    AnimationTest::ControllerShelf controllers;

    // The rest position differs from every key value, so a bow put back at rest cannot be mistaken
    // for one still held by its track.
    ClipPoseTest() { bow.GetTransform().SetLocalPosition({0.3f, 1, 0}); }
    // Kept out of the constructor so that a test can change the hierarchy before the animator
    // exists.
    void Start() { animator = &hero.AddComponent<Animator>(controllers.Read(kHero)); }
    Vec3 BowPosition() const { return bow.GetTransform().LocalPosition(); }
};

TEST_F(ClipPoseTest, TracksMoveTheNamedObjectsBetweenTheirKeys) {
    Start();
    // At 0.4 s the position is halfway between its keys at 0.2 and 0.6, giving z -0.2, the yaw is
    // 0.4 * 90 = 36, and the scale is 1.4. At 1.25 s the loop is at 0.25, so z is 0.05 / 0.4 *
    // -0.4 = -0.05.
    struct Sample {
        float afterSeconds; // since the start of play
        float bowZ;
        float bowYaw;
        float heroScale;
    };
    // Before the first key the first value holds; after the last key, the last.
    const Sample samples[] = {{0.1f, 0, 9, 1.1f},
                              {0.4f, -0.2f, 36, 1.4f},
                              {0.7f, -0.4f, 63, 1.7f},
                              {0.95f, -0.4f, 85.5f, 1.95f},
                              {1.25f, -0.05f, 22.5f, 1.25f}}; // the loop starts over
    float elapsed = 0;
    for (const Sample& sample : samples) {
        // The samples hold absolute times, so only the difference is stepped; they must stay in
        // rising order.
        world.Step(sample.afterSeconds - elapsed);
        elapsed = sample.afterSeconds;
        EXPECT_NEAR(BowPosition().z, sample.bowZ, 1e-4f) << "at " << elapsed;
        EXPECT_NEAR(BowPosition().x, 0, 1e-6f) << "a position track sets the whole local position";
        EXPECT_NEAR(ToEuler(bow.GetTransform().LocalRotation()).y, sample.bowYaw, 1e-2f) << "at " << elapsed;
        EXPECT_NEAR(hero.GetTransform().LocalScale().x, sample.heroScale, 1e-4f) << "at " << elapsed;
    }
}

TEST_F(ClipPoseTest, LeavingAStatePutsBackWhatOnlyItsClipMoved) {
    Start();
    world.Step(0.3f);
    ASSERT_NE(BowPosition(), Vec3(0.3f, 1, 0));
    animator->SetTrigger("hit");
    world.Step(0.25f);
    EXPECT_EQ(BowPosition(), Vec3(0.3f, 1, 0)) << "the bow is back at rest";
    EXPECT_EQ(hero.GetTransform().LocalScale(), Vec3(1));
    // Half of the 0.5 s clip turns the body by -45 degrees, which ToEuler gives as 315.
    EXPECT_NEAR(ToEuler(body.GetTransform().LocalRotation()).x, 315, 1e-2f) << "the hit tilts the body";
}

TEST_F(ClipPoseTest, EnablingAgainStartsFromTheRestPose) {
    Start();
    world.Step(0.1f);
    animator->SetTrigger("hit");
    world.Step(0.5f);
    hero.SetActive(false);
    hero.SetActive(true);
    // No step runs after the switch, so the rest pose must be back as soon as SetActive returns.
    EXPECT_EQ(body.GetTransform().LocalRotation(), kIdentityRotation);
    EXPECT_EQ(BowPosition(), Vec3(0.3f, 1, 0));
}

TEST_F(ClipPoseTest, ATrackForAMissingObjectIsReportedOnceAndTheOthersStillPlay) {
    ScopedLogCapture log;
    world.Destroy(bow);
    // The bow is destroyed and a step run before the animator is added, so its track paths meet a
    // hierarchy without the bow.
    world.Step(0.01f);
    Start();
    world.Step(0.1f);
    world.Step(0.1f);
    auto lines = log.Texts();
    // Two tracks name the bow and two frames play, yet there is one line for the clip and path
    // together.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_THAT(lines[0], ::testing::HasSubstr("clip \"Draw\" animates \"Body/Bow\", which is not below this object"));
    EXPECT_NEAR(hero.GetTransform().LocalScale().x, 1.2f, 1e-4f);
}

} // namespace
