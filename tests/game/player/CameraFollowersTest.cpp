/*
 * Puts a hero and a camera rig into a small world, wires the component under test through its
 * fields, steps the world by a chosen time and compares the resulting pose with numbers worked out
 * by hand. CameraFollowers supplies the scene and both objects; FacingTheCamera adds a tagged main
 * camera for the components that turn towards it. The length of a step matters: 0.02 lets a
 * physics step run, while a first step of 0.01 or 0.001 runs only the frame's own work. The
 * blending of two frames is checked as a plain function, without a world.
 */
#include "game/player/AspectFraming.hpp"
#include "game/player/CameraController.hpp"
#include "game/player/CameraMove.hpp"
#include "game/player/LookAtCam.hpp"
#include "game/player/LookAtConstraintSimple.hpp"

#include "engine/camera/Camera.hpp"
#include "engine/platform/Screen.hpp"

#include "tests/game/player/PlayerTestSupport.hpp"

#include <gtest/gtest.h>

using Engine::Vec3;
using PlayerTest::SetField;

namespace {

struct CameraFollowers : ::testing::Test {
    Engine::World world;
    Engine::GameObject& hero;
    Engine::GameObject& rig;

    // Members are built in the order they are declared, so the world comes first, then the hero,
    // whose helper also creates the scene, then the rig. Declaring the rig before the hero would
    // create it with no scene there yet.
    CameraFollowers() : hero(MakeObject(world, "Hero")), rig(world.CreateGameObject("Rig")) {}
    static Engine::GameObject& MakeObject(Engine::World& world, const char* name) {
        world.CreateScene("Level");
        return world.CreateGameObject(name);
    }
};

// The tolerance is absolute and applies per axis, so it suits the small coordinates used here.
void ExpectNear(const Vec3& actual, const Vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

} // namespace

TEST_F(CameraFollowers, ControllerClosesASixthOfTheDistanceEachFrameAtSixtyFrames) {
    auto& controller = rig.AddComponent<Player::CameraController>();
    SetField(controller, "Target", Engine::Ref<Engine::GameObject>(hero));
    hero.GetTransform().SetPosition({6, 0, 12});

    world.Step(1.0f / 60);
    ExpectNear(rig.GetTransform().Position(), {1, 0, 2});
    world.Step(1.0f / 60);
    // The share is taken from what is left, not from the first distance: after frame one 5 and 10
    // units remain, and a sixth of those is added to 1 and 2.
    ExpectNear(rig.GetTransform().Position(), {1 + 5.0f / 6, 0, 2 + 10.0f / 6});
}

TEST_F(CameraFollowers, ControllerJumpsOntoTheTargetInLongFramesOrAtHighSpeed) {
    struct Case {
        float speed;
        float frame;
    };
    // Speed times frame time gives 1, 2.5 and 2. Used unclamped as the share of the way, the last
    // two would carry the camera past the target; the expected result is a landing exactly on it.
    for (Case c : {Case{10, 0.1f}, Case{10, 0.25f}, Case{100, 0.02f}}) {
        SCOPED_TRACE(testing::Message() << "speed " << c.speed << ", frame " << c.frame);
        // A world per case puts the camera back at the origin, so a jump made in one case cannot
        // hide a missing one in the next.
        Engine::World local;
        local.CreateScene("Level");
        Engine::GameObject& target = local.CreateGameObject("Hero");
        Engine::GameObject& camera = local.CreateGameObject("Rig");
        auto& controller = camera.AddComponent<Player::CameraController>();
        SetField(controller, "Target", Engine::Ref<Engine::GameObject>(target));
        SetField(controller, "InterpolationSpeed", c.speed);
        target.GetTransform().SetPosition({-3, 2, 7});
        local.Step(c.frame);
        ExpectNear(camera.GetTransform().Position(), {-3, 2, 7});
    }
}

TEST_F(CameraFollowers, ControllerWithoutTargetStaysWhereItIs) {
    rig.AddComponent<Player::CameraController>();
    // A place away from the origin, so that treating the absent target as a zero position would
    // show.
    rig.GetTransform().SetPosition({1, 2, 3});
    world.Step(0.1f);
    ExpectNear(rig.GetTransform().Position(), {1, 2, 3});
}

TEST_F(CameraFollowers, MoveKeepsTheDefaultOffsetWhateverTheHeroFaces) {
    auto& move = rig.AddComponent<Player::CameraMove>();
    SetField(move, "player", Engine::Ref<Engine::GameObject>(hero));
    Engine::Quat rigRotation = Engine::FromEuler({50, 0, 0});
    rig.GetTransform().SetRotation(rigRotation);

    // The expected offset is fixed in world axes. At yaw 90 the hero stands at (9, 1, -4.5) and
    // the rig must be at (9, 4.5, -8.5); an offset turned with the hero would put it to one side
    // instead.
    for (float yaw : {0.0f, 90.0f, 200.0f}) {
        SCOPED_TRACE(testing::Message() << "hero yaw " << yaw);
        hero.GetTransform().SetPosition({yaw / 10, 1, -yaw / 20});
        hero.GetTransform().SetEulerAngles({0, yaw, 0});
        world.Step(0.02f);
        ExpectNear(rig.GetTransform().Position(), hero.GetTransform().Position() + Vec3(0, 3.5f, -4));
        EXPECT_NEAR(glm::dot(rig.GetTransform().Rotation(), rigRotation), 1, 1e-6f) << "the rotation is not touched";
    }
}

TEST_F(CameraFollowers, MoveRebuildsItsOffsetFromTheHeightsEveryStep) {
    auto& move = rig.AddComponent<Player::CameraMove>();
    SetField(move, "player", Engine::Ref<Engine::GameObject>(hero));
    // A stale value that the step must overwrite: the offset is rebuilt as (0, yPositions,
    // zPositions), here (0, 2, 5), so the rig lands at (1, 2, 6). Writing to playerVector
    // therefore has no lasting effect.
    SetField(move, "playerVector", Vec3(9, 9, 9));
    SetField(move, "yPositions", 2.0f);
    SetField(move, "zPositions", 5.0f);
    hero.GetTransform().SetPosition({1, 0, 1});
    world.Step(0.02f);
    ExpectNear(rig.GetTransform().Position(), {1, 2, 6});
    ExpectNear(PlayerTest::GetField<Vec3>(move, "playerVector"), {0, 2, 5});
}

TEST_F(CameraFollowers, MoveActsOnPhysicsStepsOnlyAndNotWithoutAHero) {
    auto& move = rig.AddComponent<Player::CameraMove>();
    rig.GetTransform().SetPosition({4, 4, 4});
    // Long enough for a physics step, so here it is the missing hero that keeps the rig in place,
    // not the timing.
    world.Step(0.02f);
    ExpectNear(rig.GetTransform().Position(), {4, 4, 4});

    SetField(move, "player", Engine::Ref<Engine::GameObject>(hero));
    world.Step(0.01f); // no physics step is due yet
    ExpectNear(rig.GetTransform().Position(), {4, 4, 4});
    // The two halves add up to one physics step. The hero is at the origin, so the rig's position
    // equals the default offset.
    world.Step(0.01f);
    ExpectNear(rig.GetTransform().Position(), {0, 3.5f, -4});
}

namespace {

struct FacingTheCamera : CameraFollowers {
    Engine::Camera& camera;

    // The base fixture is complete before this initialiser runs, so the scene already exists when
    // the camera is created.
    FacingTheCamera() : camera(MakeCamera(world)) {
        camera.GetTransform().SetPosition({0, 8, -10});
        camera.GetTransform().SetEulerAngles({30, 20, 0});
    }
    static Engine::Camera& MakeCamera(Engine::World& world) {
        Engine::GameObject& object = world.CreateGameObject("Main Camera");
        object.SetTag(Engine::Camera::kMainCameraTag);
        return object.AddComponent<Engine::Camera>();
    }
};

} // namespace

TEST_F(FacingTheCamera, LookAtCamPointsItsForwardAtTheCameraEveryFrame) {
    rig.AddComponent<Player::LookAtCam>();
    rig.GetTransform().SetPosition({10, 0, 5});
    world.Step(0.02f);
    // Camera minus rig: (0, 8, -10) - (10, 0, 5) = (-10, 8, -15).
    ExpectNear(rig.GetTransform().Forward(), Engine::Normalized(Vec3(-10, 8, -15)));
    EXPECT_NEAR(rig.GetTransform().Right().y, 0, 1e-5f) << "world up stays up";

    // Now straight ahead of the rig along z at the same height, which also shows that the
    // direction is worked out again after the camera moves.
    camera.GetTransform().SetPosition({10, 0, 25});
    world.Step(0.02f);
    ExpectNear(rig.GetTransform().Forward(), {0, 0, 1});
}

TEST_F(FacingTheCamera, LookAtConstraintSimpleStandsParallelToTheScreenFarToTheSide) {
    // Panel and rig share one spot, so the only difference between them is the component. The
    // panel copies the camera's forward direction, while the rig looks along (-60, 8, -10), back
    // at the camera itself.
    Engine::GameObject& panel = world.CreateGameObject("Panel");
    panel.GetTransform().SetPosition({60, 0, 0});
    panel.AddComponent<Player::LookAtConstraintSimple>();
    rig.GetTransform().SetPosition({60, 0, 0});
    rig.AddComponent<Player::LookAtCam>();
    world.Step(0.02f);
    Vec3 cameraForward = camera.GetTransform().Forward();
    ExpectNear(panel.GetTransform().Forward(), cameraForward);
    EXPECT_LT(glm::dot(rig.GetTransform().Forward(), cameraForward), 0.5f)
        << "facing the camera's position is another direction this far to the side";
}

TEST_F(FacingTheCamera, LookAtConstraintSimpleKeepsTheCameraItFoundAtCreation) {
    auto& constraint = rig.AddComponent<Player::LookAtConstraintSimple>();
    EXPECT_EQ(PlayerTest::GetField<Engine::Ref<Engine::Camera>>(constraint, "main").Get(), &camera);
    // With the first camera disabled and a second one tagged as main, a fresh lookup could find
    // the other, turned by 90 degrees. The constraint must still follow the one it stored when it
    // was added.
    camera.SetEnabled(false);
    Engine::Camera& other = MakeCamera(world);
    other.GetTransform().SetEulerAngles({0, 90, 0});
    world.Step(0.02f);
    ExpectNear(rig.GetTransform().Forward(), camera.GetTransform().Forward());
}

// Uses a plain TEST with its own world, so no camera exists at all. The label's yaw of 40 would
// change if either component fell back to some default direction.
TEST(CameraFollowersWithoutCamera, TheCameraFacersDoNothingWithoutAMainCamera) {
    Engine::World world;
    world.CreateScene("Level");
    Engine::GameObject& label = world.CreateGameObject("Label");
    label.GetTransform().SetEulerAngles({0, 40, 0});
    label.AddComponent<Player::LookAtCam>();
    label.AddComponent<Player::LookAtConstraintSimple>();
    world.Step(0.02f);
    EXPECT_NEAR(label.GetTransform().EulerAngles().y, 40, 1e-4f);
}

TEST(AspectFraming, BlendsTheWideAndTheTallFrameByTheScreensAspect) {
    // The values are aspect, height, back, pitch and field of view, in that order.
    const Player::CameraFrame wide{16.0f / 9, 10, 8, 44, 55}, tall{9.0f / 16, 14, 7, 60, 84};
    struct Case {
        float aspect;
        float share; // of the way from tall to wide
    };
    // Aspects beyond either frame are clamped to it: 3.0 gives the wide frame and 0.3 the tall
    // one. The middle aspect, about 1.17, gives a share of 0.5 and so height 12, back 7.5, pitch
    // 52 and field of view 69.5.
    for (Case c : {Case{3.0f, 1}, Case{16.0f / 9, 1}, Case{(16.0f / 9 + 9.0f / 16) / 2, 0.5f}, Case{9.0f / 16, 0},
                   Case{0.3f, 0}}) {
        SCOPED_TRACE(c.aspect);
        Player::CameraFrame frame = Player::AspectFraming::Blend(wide, tall, c.aspect);
        EXPECT_NEAR(frame.height, 14 - 4 * c.share, 1e-4f);
        EXPECT_NEAR(frame.back, 7 + 1 * c.share, 1e-4f);
        EXPECT_NEAR(frame.pitch, 60 - 16 * c.share, 1e-4f);
        EXPECT_NEAR(frame.fieldOfView, 84 - 29 * c.share, 1e-4f);
    }
    // Frames given the wrong way round (or equal) keep the wide one rather than dividing by nothing.
    EXPECT_FLOAT_EQ(Player::AspectFraming::Blend(wide, wide, 1).pitch, 44);
}

TEST_F(CameraFollowers, FramingPlacesAndTurnsTheCameraForTheScreenFromTheFirstFrameAndOnAResize) {
    // 720 by 1280 is exactly the tall frame's aspect, so its values apply unblended.
    world.System<Engine::Screen>().SetSize(720, 1280);
    hero.GetTransform().SetPosition({2, 0, 3});
    auto& camera = rig.AddComponent<Engine::Camera>();
    auto& follow = rig.AddComponent<Player::CameraMove>();
    SetField(follow, "player", Engine::Ref<Engine::GameObject>(hero));
    auto& framing = rig.AddComponent<Player::AspectFraming>();
    framing.wide = {16.0f / 9, 10, 8, 44, 55};
    framing.tall = {9.0f / 16, 14, 7, 60, 84};

    world.Step(0.001f); // shorter than a physics step: the framing places the camera itself
    // Hero (2, 0, 3) plus height 14 and 7 back gives (2, 14, -4). After the turn below, the wide
    // frame's 10 and 8 give (2, 10, -5).
    ExpectNear(rig.GetTransform().Position(), {2, 14, -4});
    EXPECT_NEAR(Engine::ToEuler(rig.GetTransform().Rotation()).x, 60, 1e-3f);
    EXPECT_FLOAT_EQ(camera.FieldOfView(), 84);

    world.System<Engine::Screen>().SetSize(1280, 720); // the phone turned
    // Both steps together still fall short of a physics step, so the new place cannot come from
    // CameraMove's own step.
    world.Step(0.001f);
    ExpectNear(rig.GetTransform().Position(), {2, 10, -5});
    EXPECT_NEAR(Engine::ToEuler(rig.GetTransform().Rotation()).x, 44, 1e-3f);
    EXPECT_FLOAT_EQ(camera.FieldOfView(), 55);
}
