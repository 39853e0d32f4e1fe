/*
 * Drives the floating joystick with touches and drags and checks the deflection, the handle's
 * place and the two output axes. A touch places the body, a drag is measured from the body's
 * centre against its half size and limited to length 1, and the camera's rotation then turns the
 * result into world x and z. Most tests call the pointer handlers directly through the rig; the
 * last one sends events through the input system. Each world is stepped once before the first
 * touch, so that the joystick's start step has already hidden the body.
 */
#include "game/player/FloatingJoystick.hpp"

#include "engine/platform/Input.hpp"
#include "tests/game/player/JoystickRig.hpp"

#include <gtest/gtest.h>

#include <cmath>

using Engine::Vec2;
using Engine::Vec3;
using Game::ControlSystem::FloatingJoystick;
using PlayerTest::JoystickRig;

namespace {

constexpr float kFrame = 1.0f / 60;

void ExpectNear(Vec2 actual, Vec2 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// The world comes before the rig, which keeps a reference to it. Deflection reads the stick's
// private value before the camera turns it, so tests can tell a wrong deflection from a wrong
// rotation.
struct FloatingJoystickFixture : ::testing::Test {
    Engine::World world;
    JoystickRig rig{world};

    FloatingJoystickFixture() { world.Step(kFrame); }
    Vec2 Deflection() { return PlayerTest::GetField<Vec2>(rig.joystick, "_inputPosition"); }
    Vec2 HandleOffset() const { return rig.handle.AnchoredPosition(); }
};

} // namespace

TEST_F(FloatingJoystickFixture, CreationMakesItTheInstanceAndTheFirstFrameHidesTheBody) {
    EXPECT_EQ(FloatingJoystick::Instanse(), &rig.joystick);
    EXPECT_FALSE(rig.body.GetGameObject().ActiveSelf());
    // The radius is half of the default 200 by 200 body, kept per axis.
    ExpectNear(PlayerTest::GetField<Vec2>(rig.joystick, "_bodyRadius"), {100, 100});
    ExpectNear(rig.Axes(), {0, 0});
}

TEST_F(FloatingJoystickFixture, ATouchWithoutDragShowsTheBodyUnderTheFingerAndGivesNoInput) {
    rig.Touch({321, 123});
    EXPECT_TRUE(rig.body.GetGameObject().ActiveInHierarchy());
    ExpectNear(rig.BodyCentre(), {321, 123});
    ExpectNear(HandleOffset(), {0, 0});
    ExpectNear(rig.Axes(), {0, 0});
}

TEST_F(FloatingJoystickFixture, DragsDeflectRelativeToTheRadiusAndStopAtTheRim) {
    struct Case {
        const char* what;
        Vec2 offset;   // from the body's centre, in pixels
        Vec2 expected; // deflection
    };
    const Case cases[] = {
        {"at the centre: nothing", {0, 0}, {0, 0}},
        {"half way right", {50, 0}, {0.5f, 0}},
        {"the smallest push counts", {-1, 0}, {-0.01f, 0}},
        {"on the rim", {0, 100}, {0, 1}},
        {"beyond the rim: length 1 towards the finger", {300, 400}, {0.6f, 0.8f}},
    };
    // One touch serves all cases: each drag is measured from the body's centre, so no case depends
    // on the one before. The last offset gives (300, 400) / 100 = (3, 4), of length 5, which is
    // cut to (0.6, 0.8) and puts the handle at (60, 80).
    rig.Touch({500, 300});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rig.DragTo(Vec2(500, 300) + c.offset);
        ExpectNear(Deflection(), c.expected);
        ExpectNear(HandleOffset(), c.expected * 100.0f);
        ExpectNear(rig.Axes(), c.expected); // a camera looking along world z passes the deflection on
    }
}

TEST(FloatingJoystick, AWideBodyMeasuresEachAxisAgainstItsOwnHalfSize) {
    Engine::World world;
    // Half of 300 by 100 gives the radii 150 and 50.
    JoystickRig rig(world, {300, 100});
    world.Step(kFrame);
    rig.Touch({500, 300});

    rig.DragTo({575, 325}); // half way on both axes: inside, not clamped
    ExpectNear(PlayerTest::GetField<Vec2>(rig.joystick, "_inputPosition"), {0.5f, 0.5f});
    ExpectNear(rig.handle.AnchoredPosition(), {75, 25});

    // Divided by the radii, (150, 50) becomes (1, 1), of length 1.41, and is cut to about (0.707,
    // 0.707). Multiplying by the radii again puts the handle at about (106, 35).
    rig.DragTo({650, 350}); // the corner of the box: clamped on the circle, the handle on the ellipse
    float d = std::sqrt(0.5f);
    ExpectNear(PlayerTest::GetField<Vec2>(rig.joystick, "_inputPosition"), {d, d});
    ExpectNear(rig.handle.AnchoredPosition(), {150 * d, 50 * d}, 1e-3f);
}

TEST(FloatingJoystick, TheCanvasScaleTurnsPixelsIntoCanvasUnits) {
    Engine::World world;
    // At scale 2 the radius of 100 canvas units spans 200 pixels. The handle's offset stays in
    // canvas units, so a drag of 100 pixels moves it by 50.
    JoystickRig rig(world, {200, 200}, 2);
    world.Step(kFrame);
    rig.Touch({400, 300});
    rig.DragTo({500, 300}); // 100 pixels are 50 canvas units: half the radius
    ExpectNear(rig.Axes(), {0.5f, 0});
    ExpectNear(rig.handle.AnchoredPosition(), {50, 0});
}

TEST(FloatingJoystick, TheCameraRotationTurnsTheStickIntoTheWorld) {
    struct Case {
        const char* what;
        Vec3 cameraEuler;
        Vec2 stick;
        Vec2 expected; // HorizontalAxis, VerticalAxis
    };
    // The stick is turned as a vector on the ground, (x, 0, y), and only the x and z of the result
    // are kept. Nothing stretches it back to length 1, so pushing up under a 50 degree tilt gives
    // cos 50, about 0.64.
    const float tilt = std::cos(50 * 3.14159265f / 180);
    const Case cases[] = {
        {"looking along z: x stays x", {0, 0, 0}, {0.6f, 0.8f}, {0.6f, 0.8f}},
        {"turned 90 degrees: up becomes world x", {0, 90, 0}, {0, 1}, {1, 0}},
        {"turned 90 degrees: right becomes world -z", {0, 90, 0}, {1, 0}, {0, -1}},
        {"tilted down 50 degrees: up shortens to about 0.64", {50, 0, 0}, {0, 1}, {0, tilt}},
        {"tilted down 50 degrees: sideways is untouched", {50, 0, 0}, {1, 0}, {1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::World world;
        JoystickRig rig(world);
        rig.camera.GetTransform().SetEulerAngles(c.cameraEuler);
        world.Step(kFrame);
        rig.Hold(c.stick);
        ExpectNear(rig.Axes(), c.expected);
    }
}

TEST_F(FloatingJoystickFixture, PointerUpZeroesEverythingAndTheNextTouchStartsCentred) {
    rig.Touch({500, 300});
    rig.DragTo({530, 340});
    rig.Release();
    // Exact comparison is meant here: release stores zeros rather than letting the stick drift
    // back to a value near zero.
    EXPECT_EQ(rig.Axes(), Vec2(0, 0));
    EXPECT_EQ(Deflection(), Vec2(0, 0));
    EXPECT_EQ(HandleOffset(), Vec2(0, 0));
    EXPECT_FALSE(rig.body.GetGameObject().ActiveSelf());

    // The second touch is elsewhere and must not inherit the handle offset of (30, 40) from the
    // drag before.
    rig.Touch({200, 200});
    ExpectNear(HandleOffset(), {0, 0});
    ExpectNear(rig.Axes(), {0, 0});
}

TEST_F(FloatingJoystickFixture, TheAxesKeepTheirValueWhileTheFingerRests) {
    rig.Hold({0, 0.5f});
    // No pointer event arrives in these frames, so the axes must hold their value between events
    // and not reset on each frame.
    PlayerTest::StepFrames(world, 5, kFrame);
    ExpectNear(rig.Axes(), {0, 0.5f});
}

TEST_F(FloatingJoystickFixture, TheBodysCentreIsTakenAgainAtEveryDrag) {
    rig.Touch({500, 300});
    rig.DragTo({550, 300});
    rig.body.GetTransform().SetPosition({550, 300, 0}); // the body moved after the touch
    // The finger is where it was, but that point is now the body's centre, so the deflection falls
    // from 0.5 to 0.
    rig.DragTo({550, 300});
    ExpectNear(rig.Axes(), {0, 0});
    ExpectNear(PlayerTest::GetField<Vec2>(rig.joystick, "_joystickBodyPosition"), {550, 300});
}

TEST(FloatingJoystick, AnEmptyCameraAdoptsTheMainCameraOnceAndKeepsIt) {
    Engine::World world;
    JoystickRig rig(world);
    world.Step(kFrame);
    rig.Hold({0, 1});
    EXPECT_EQ(PlayerTest::GetField<Engine::Ref<Engine::Camera>>(rig.joystick, "Cam").Get(), &rig.camera);

    // Another main camera, turned a quarter, takes over; the joystick keeps its own.
    rig.camera.SetEnabled(false);
    Engine::GameObject& other = world.CreateGameObject("Other Camera");
    other.SetTag(Engine::Camera::kMainCameraTag);
    other.GetTransform().SetEulerAngles({0, 90, 0});
    auto& second = other.AddComponent<Engine::Camera>();
    // Without this check the test could pass merely because the main camera never changed. Had the
    // joystick switched to the second camera, pushing up would give (1, 0).
    ASSERT_EQ(Engine::Camera::Main(world), &second);
    rig.Hold({0, 1});
    ExpectNear(rig.Axes(), {0, 1});
}

TEST(FloatingJoystick, ACameraGivenInSceneDataWinsOverTheMainCamera) {
    Engine::World world;
    JoystickRig rig(world);
    Engine::GameObject& object = world.CreateGameObject("Stick Camera");
    object.GetTransform().SetEulerAngles({0, 90, 0});
    // The field is filled before the first frame, so the joystick never finds it empty. The main
    // camera is not turned and would give (0, 1) instead.
    PlayerTest::SetField(rig.joystick, "Cam", Engine::Ref<Engine::Camera>(object.AddComponent<Engine::Camera>()));
    world.Step(kFrame);
    rig.Hold({0, 1});
    ExpectNear(rig.Axes(), {1, 0});
}

TEST(FloatingJoystick, ABodyWithoutSizeGivesNoDeflectionRatherThanAnEndlessOne) {
    Engine::World world;
    // The zero width makes the x radius 0, and dividing the 20 pixels by it would give infinity.
    // The x axis has to read 0 while y still works: 25 / 50 = 0.5.
    JoystickRig rig(world, {0, 100});
    world.Step(kFrame);
    rig.Touch({500, 300});
    rig.DragTo({520, 325});
    Vec2 axes = rig.Axes();
    EXPECT_TRUE(std::isfinite(axes.x) && std::isfinite(axes.y));
    ExpectNear(axes, {0, 0.5f});
}

TEST(FloatingJoystick, PointerEventsReachItThroughTheUserInterface) {
    Engine::World world;
    JoystickRig rig(world);
    world.Step(kFrame);
    auto& input = world.System<Engine::Input>();
    // A pushed event waits in the input system until the next step delivers it, so each phase is
    // followed by its own frame before anything is checked.
    input.PushPointer(Engine::PointerPhase::Down, 0, {300, 200});
    world.Step(kFrame);
    ExpectNear(rig.BodyCentre(), {300, 200});
    input.PushPointer(Engine::PointerPhase::Move, 0, {300, 250});
    world.Step(kFrame);
    ExpectNear(rig.Axes(), {0, 0.5f});
    input.PushPointer(Engine::PointerPhase::Up, 0, {300, 250});
    world.Step(kFrame);
    ExpectNear(rig.Axes(), {0, 0});
    EXPECT_FALSE(rig.body.GetGameObject().ActiveSelf());
}
