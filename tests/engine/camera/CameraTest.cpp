/*
 * Checks how a camera maps between world and screen, and which camera counts as the main one.
 * Screen points are in pixels from the bottom left, with the depth in front of the camera as z.
 * The fixture uses a screen of 800 by 600 and a 90 degree field of view, so expected positions can
 * be worked out by hand. The last tests change tags, enabled flags and activation, and ask for the
 * main camera after the changes to show that the answer keeps up.
 */
#include "engine/camera/Camera.hpp"
#include "engine/platform/Screen.hpp"

#include "engine/core/World.hpp"

#include <gtest/gtest.h>

#include <cmath>

using namespace Engine;

namespace {

class CameraTest : public ::testing::Test {
protected:
    // The world must come first: members are initialised in the order they are declared, and the
    // ones below are references to things made in it.
    World world;
    Scene& scene = world.CreateScene("Main");
    GameObject& object = world.CreateGameObject("Camera");
    Camera& camera = object.AddComponent<Camera>();

    CameraTest() {
        world.System<Screen>().SetSize(800, 600);
        camera.SetFieldOfView(90); // tan(45) = 1: a point at depth d and height d is at the top edge
    }
};

void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

TEST_F(CameraTest, WorldToScreenPutsKnownPointsWhereTheyBelong) {
    // From z = 3, a point at z = 13 has depth 10. There the view reaches 10 units up, so y = 12 is
    // the top edge at pixel 600. Half of 13.33 to the right is x = 1 + 20/3, at pixel 600 of 800.
    object.GetTransform().SetPosition({1, 2, 3});
    struct Case {
        const char* what;
        Vec3 world;
        Vec3 screen;
    };
    // Aspect 4:3, so the right edge at depth 10 lies 13.33 units to the side.
    const Case cases[] = {
        {"straight ahead", {1, 2, 13}, {400, 300, 10}},
        {"top edge", {1, 12, 13}, {400, 600, 10}},
        {"bottom left corner", {1 - 40.0f / 3, -8, 13}, {0, 0, 10}},
        {"half way to the right", {1 + 20.0f / 3, 2, 13}, {600, 300, 10}},
    };
    for (const Case& c : cases) ExpectNear(camera.WorldToScreenPoint(c.world), c.screen, 1e-2f, c.what);
}

TEST_F(CameraTest, TheCamerasRotationTurnsWhatItSees) {
    object.GetTransform().SetEulerAngles({0, 90, 0}); // looks along +X
    ExpectNear(camera.WorldToScreenPoint({5, 0, 0}), {400, 300, 5}, 1e-3f, "ahead on +X");
    Vec3 behind = camera.WorldToScreenPoint({-5, 0, 0});
    EXPECT_LT(behind.z, 0) << "a point behind the camera has negative depth";
    EXPECT_GT(camera.WorldToScreenPoint({5, 0, -1}).x, 400) << "world -Z lies to the right when facing +X";
}

TEST_F(CameraTest, ScreenToWorldUndoesWorldToScreen) {
    object.GetTransform().SetPositionAndRotation({3, 4, -2}, FromEuler({20, 35, 0}));
    const Vec3 points[] = {{0, 0, 5}, {2, -1, 9}, {-4, 3, 20}};
    for (const Vec3& point : points) {
        // Keeps the depth in z. Without it a pixel would stand for a whole line of points and
        // could not be turned back into one.
        Vec3 screen = camera.WorldToScreenPoint(point);
        ExpectNear(camera.ScreenToWorldPoint(screen), point, 1e-3f, "round trip");
    }
}

TEST_F(CameraTest, TheDrawingMatricesAgreeWithTheProjection) {
    object.GetTransform().SetPositionAndRotation({3, 4, -2}, FromEuler({20, 35, 0}));
    Vec3 point{2, 5, 8};
    // The view matrix applies first, then the projection. The 1 makes the camera's position count,
    // as it would not for a direction.
    Vec4 clip = camera.ProjectionMatrix() * camera.ViewMatrix() * Vec4(point, 1);
    // Dividing by w makes far things smaller and brings visible x and y into -1 to 1. Adding 1 and
    // multiplying by 400 or 300 then gives pixels: 0 becomes 400, the middle.
    Vec2 ndc = Vec2(clip) / clip.w;
    Vec3 screen = camera.WorldToScreenPoint(point);
    EXPECT_NEAR((ndc.x + 1) * 400, screen.x, 1e-2f);
    EXPECT_NEAR((ndc.y + 1) * 300, screen.y, 1e-2f);
    // Before the division, w is the depth that WorldToScreenPoint returns as z.
    EXPECT_NEAR(clip.w, screen.z, 1e-3f);
}

TEST_F(CameraTest, ThePixelSizeIsTheScreens) {
    // The size changes after the camera was made, so the camera has to follow the Screen and not a
    // size taken at its creation.
    world.System<Screen>().SetSize(1080, 1920);
    EXPECT_EQ(camera.PixelWidth(), 1080);
    EXPECT_EQ(camera.PixelHeight(), 1920);
    EXPECT_FLOAT_EQ(camera.Aspect(), 1080.0f / 1920.0f);
}

TEST_F(CameraTest, TheMainCameraIsTheFirstEnabledOneTaggedMainCamera) {
    EXPECT_EQ(Camera::Main(world), nullptr) << "untagged";
    GameObject& second = world.CreateGameObject("Second");
    second.SetTag("MainCamera");
    Camera& other = second.AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(world), &other);
    object.SetTag("MainCamera");
    // This camera was tagged last but enabled first, and the order of enabling decides.
    EXPECT_EQ(Camera::Main(world), &camera) << "enabled first";
    camera.SetEnabled(false);
    EXPECT_EQ(Camera::Main(world), &other);
    second.SetActive(false);
    EXPECT_EQ(Camera::Main(world), nullptr);
}

// Asked between every change, as the labels facing the camera do each frame.
TEST_F(CameraTest, TheMainCameraFollowsTagsAndActivationAfterItWasAskedFor) {
    object.SetTag("MainCamera");
    GameObject& rig = world.CreateGameObject("Rig");
    GameObject& second = world.CreateGameObject("Second", rig.GetTransform());
    second.SetTag("MainCamera");
    Camera& other = second.AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(world), &camera);
    object.SetTag("Untagged");
    EXPECT_EQ(Camera::Main(world), &other) << "untagged";
    object.SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(world), &camera) << "tagged again";
    camera.SetEnabled(false);
    EXPECT_EQ(Camera::Main(world), &other) << "disabled";
    // Only the parent is switched off. The second camera keeps its tag and its own enabled flag,
    // yet must drop out.
    rig.SetActive(false);
    EXPECT_EQ(Camera::Main(world), nullptr) << "parent inactive";
    // Comes before the rig is activated again, which puts this camera ahead of the other in the
    // order of enabling.
    camera.SetEnabled(true);
    EXPECT_EQ(Camera::Main(world), &camera) << "enabled again";
    rig.SetActive(true);
    EXPECT_EQ(Camera::Main(world), &camera) << "the other is enabled later now";
}

} // namespace
