#include "engine/camera/Camera.hpp"
#include "engine/platform/Screen.hpp"

#include "engine/core/World.hpp"

#include <gtest/gtest.h>

#include <cmath>

using namespace Engine;

namespace {

class CameraTest : public ::testing::Test {
protected:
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
        Vec3 screen = camera.WorldToScreenPoint(point);
        ExpectNear(camera.ScreenToWorldPoint(screen), point, 1e-3f, "round trip");
    }
}

TEST_F(CameraTest, TheDrawingMatricesAgreeWithTheProjection) {
    object.GetTransform().SetPositionAndRotation({3, 4, -2}, FromEuler({20, 35, 0}));
    Vec3 point{2, 5, 8};
    Vec4 clip = camera.ProjectionMatrix() * camera.ViewMatrix() * Vec4(point, 1);
    Vec2 ndc = Vec2(clip) / clip.w;
    Vec3 screen = camera.WorldToScreenPoint(point);
    EXPECT_NEAR((ndc.x + 1) * 400, screen.x, 1e-2f);
    EXPECT_NEAR((ndc.y + 1) * 300, screen.y, 1e-2f);
    EXPECT_NEAR(clip.w, screen.z, 1e-3f);
}

TEST_F(CameraTest, ThePixelSizeIsTheScreens) {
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
    EXPECT_EQ(Camera::Main(world), &camera) << "enabled first";
    camera.SetEnabled(false);
    EXPECT_EQ(Camera::Main(world), &other);
    second.SetActive(false);
    EXPECT_EQ(Camera::Main(world), nullptr);
}

} // namespace

TEST_F(CameraTest, AMinimumAcrossWidensTheViewOnANarrowScreenOnly) {
    camera.SetFieldOfView(60);
    camera.SetMinimumHorizontalFieldOfView(90); // tan(45) = 1: at depth 10 the side edge lies 10 across
    struct Case {
        const char* what;
        int width, height;
        float expectedVertical;
    };
    // 16:9 is wide enough already (60 vertical is 91.5 across); 9:16 widens to
    // 2 atan(16 / 9) vertical, so that 90 fit across.
    const Case cases[] = {
        {"landscape keeps its own", 1280, 720, 60},
        {"portrait widens", 720, 1280, glm::degrees(2 * std::atan(16.0f / 9))},
        {"square widens to the minimum", 600, 600, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world.System<Screen>().SetSize(c.width, c.height);
        EXPECT_NEAR(camera.EffectiveFieldOfView(), c.expectedVertical, 1e-2f);
        float across =
            glm::degrees(2 * std::atan(std::tan(glm::radians(camera.EffectiveFieldOfView()) / 2) * camera.Aspect()));
        EXPECT_GE(across, 90 - 1e-2f);
        // The projection and the screen points agree with the widened view.
        Vec3 edge = camera.WorldToScreenPoint({0, 0, 10});
        EXPECT_NEAR(camera.ScreenToWorldPoint({static_cast<float>(c.width), edge.y, 10}).x,
                    10 * std::tan(glm::radians(across) / 2), 1e-2f);
        Vec4 clip = camera.ProjectionMatrix() * camera.ViewMatrix() * Vec4(3, 2, 10, 1);
        EXPECT_NEAR((clip.x / clip.w + 1) * 0.5f * static_cast<float>(c.width), camera.WorldToScreenPoint({3, 2, 10}).x,
                    1e-2f);
    }
}

TEST_F(CameraTest, NoMinimumAcrossLeavesTheVerticalViewAlone) {
    world.System<Screen>().SetSize(720, 1280);
    camera.SetFieldOfView(55);
    EXPECT_FLOAT_EQ(camera.EffectiveFieldOfView(), 55);
    camera.SetMinimumHorizontalFieldOfView(500);
    EXPECT_FLOAT_EQ(camera.MinimumHorizontalFieldOfView(), 179) << "kept within its bounds";
    EXPECT_LE(camera.EffectiveFieldOfView(), 179 + 1e-3f);
}
