// Draws real frames in a window. Needs a display: under CI the test script
// runs the suite inside xvfb-run with mesa's software renderer; without any
// display these tests skip.
#include "engine/render/Window.hpp"
#include "engine/platform/Screen.hpp"
#include "engine/core/World.hpp"
#include "engine/graphics/Bitmap.hpp"
#include "engine/graphics/DirectionalLight.hpp"
#include "engine/graphics/FrameBuilder.hpp"
#include "engine/graphics/MeshRenderer.hpp"
#include "engine/base/Files.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/camera/Camera.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "tests/engine/graphics/GraphicsTestSupport.hpp"
#include "tests/engine/graphics/PictureChecks.hpp"
#include "tests/engine/graphics/PngTestSupport.hpp"
#include "tests/support/TempFolder.hpp"

#include <gtest/gtest.h>

#include <chrono>

using namespace Engine;
using TestSupport::LooksLike;
using TestSupport::LuminanceVariance;
using TestSupport::PixelAt;

namespace {

const Color kHeroColor{0.9f, 0.25f, 0.15f, 1};
const Color kGroundColor{0.35f, 0.6f, 0.3f, 1};

// Gives each test a real window, a renderer and a world that share one pixel size, so a canvas
// position can be looked up directly in the picture read back.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        window = Window::Open({"Window test", 640, 360, true}, error);
        // The skip also returns from SetUp, so the members below stay unset, and the test body
        // does not run. Failures after this point count as real ones, since a display was found.
        if (!window) GTEST_SKIP() << "no display: " << error;
        renderer = Renderer::Create(error);
        ASSERT_NE(renderer, nullptr) << error;
        font = TestSupport::TestFont(&error);
        ASSERT_NE(font, nullptr) << error;
        renderer->SetFont(*font);
        builder.emplace(font);
        // The size is taken from the framebuffer and not from the 640 by 360 asked for, because
        // the two can differ on a scaled display. The world's Screen, the frame builder and the
        // read-back must agree on it.
        size = window->FramebufferSize();
        world.System<Screen>().SetSize(static_cast<int>(size.x), static_cast<int>(size.y));
    }

    // One frame of the world, drawn; returns what the window shows.
    Bitmap Frame() {
        // The world steps before the frame is built, so changes made by a test just before Frame()
        // are in the picture it returns.
        world.Step(1.0f / 60);
        renderer->Draw(builder->Build(world, size));
        // Read before the swap, because a back buffer's contents are in general undefined once it
        // has been swapped.
        Bitmap shot = renderer->ReadFrame(static_cast<int>(size.x), static_cast<int>(size.y));
        window->SwapBuffers(0);
        return shot;
    }

    // A canvas element with its lower left corner at `corner` pixels.
    GameObject& Element(GameObject& canvas, Vec2 corner, Vec2 extent) {
        return TestSupport::CanvasElement(world, canvas, corner, extent);
    }

    // Members are destroyed in reverse order, so the window outlives the renderer that draws into
    // it. Keep it declared first.
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
    // Borrowed and not owned; the renderer and the frame builder are both set up with this same
    // atlas.
    const FontAtlas* font = nullptr;
    // Optional because it is built from the font, which is not known until SetUp runs.
    std::optional<FrameBuilder> builder;
    Vec2 size{0};
    World world;
    // Must stay below world, since its initialiser calls into it.
    Scene& scene = world.CreateScene("Camp");
};

TEST_F(WindowTest, ASmallSceneShowsItsHeroInTheMiddleOfTheScreenshot) {
    GameObject& sun = world.CreateGameObject("Sun");
    sun.GetTransform().SetEulerAngles({50, -30, 0});
    sun.AddComponent<DirectionalLight>();
    auto& ground = world.CreateGameObject("Ground").AddComponent<MeshRenderer>();
    ground.SetMesh(MeshKind::Plane);
    ground.SetColor(kGroundColor);
    GameObject& hero = world.CreateGameObject("Hero");
    auto& body = hero.AddComponent<MeshRenderer>();
    body.SetMesh(MeshKind::Capsule);
    body.SetColor(kHeroColor);
    body.SetCastShadow(true);
    const MeshKind props[] = {MeshKind::Box, MeshKind::Sphere, MeshKind::Cylinder, MeshKind::Cone};
    for (int i = 0; i < 4; ++i) {
        GameObject& prop = world.CreateGameObject("Prop");
        // The props stand at x = -3, -1, 1 and 3 with z = 3, beyond the hero as seen from the
        // camera at z = -5, so they do not hide the middle of the picture.
        prop.GetTransform().SetPosition({-3.0f + 2.0f * i, 0.5f, 3});
        auto& mesh = prop.AddComponent<MeshRenderer>();
        mesh.SetMesh(props[i]);
        mesh.SetColor({0.3f + 0.15f * i, 0.4f, 0.8f - 0.1f * i, 1});
    }
    // The camera looks down at the hero from behind, as the game's does.
    GameObject& cameraObject = world.CreateGameObject("Camera");
    cameraObject.SetTag(Camera::kMainCameraTag);
    cameraObject.AddComponent<Camera>();
    cameraObject.GetTransform().SetPosition({0, 4.5f, -5});
    // The camera aims at the centre of the hero's circle. With a radius of only 0.2 the hero stays
    // near the middle of the picture, whichever frame turns out to be the last.
    cameraObject.GetTransform().LookAt({0, 1, 0});
    GameObject& hud = world.CreateGameObject("Hud");
    hud.AddComponent<Canvas>();
    Text& title = Element(hud, {20, 20}, {200, 40}).AddComponent<Text>();
    title.SetText("Camp");
    title.SetFontSize(32);
    title.SetAlignment(TextAlignment::Left);

    // Two seconds of frames, the hero walking a little circle.
    Bitmap shot;
    auto start = std::chrono::steady_clock::now();
    // Two frames are drawn even when the first takes longer than two seconds; after that the clock
    // decides. The number of frames therefore varies between machines, while the hero's position
    // follows the frame count: frame 60 gives t = 1.
    for (int frame = 0; frame < 2 || std::chrono::steady_clock::now() - start < std::chrono::seconds(2); ++frame) {
        float t = static_cast<float>(frame) / 60.0f;
        hero.GetTransform().SetPosition({0.2f * std::sin(t), 1, 0.2f * std::cos(t)});
        shot = Frame();
    }

    TestSupport::TempFolder folder;
    ASSERT_TRUE(SavePng(shot, folder / "shot.png"));
    // If the file cannot be read, the decoder gets an empty buffer, and the size checks below are
    // there to catch a wrong result.
    Bitmap decoded = TestSupport::DecodePng(Files::ReadAllBytes(folder / "shot.png").ValueOr({}));
    ASSERT_EQ(decoded.width, static_cast<int>(size.x));
    ASSERT_EQ(decoded.height, static_cast<int>(size.y));
    // A picture of one flat colour has a variance of zero, so this rules out a blank frame.
    EXPECT_GT(LuminanceVariance(decoded), 0.002);

    EXPECT_GT(TestSupport::PixelsLikeNearCentre(decoded, kHeroColor, 20, 20), 200)
        << "the hero's colour is not near the centre";
}

TEST_F(WindowTest, CanvasImagesFillsAndLabelsShowWhereTheyArePlaced) {
    const Color red{1, 0, 0, 1}, white{1, 1, 1, 1};
    GameObject& hud = world.CreateGameObject("Hud");
    hud.AddComponent<Canvas>();
    auto image = [&](Vec2 corner, Vec2 extent, const char* sprite, ImageFillMethod fill, float amount) {
        Image& shape = Element(hud, corner, extent).AddComponent<Image>();
        shape.SetColor(red);
        shape.SetSprite(sprite);
        shape.SetFillMethod(fill);
        shape.SetFillAmount(amount);
    };
    image({10, 10}, {50, 50}, "", ImageFillMethod::None, 1);
    // A quarter of the 100 pixel width is filled, from x = 100 to 125. The probe at 110 must be
    // red and the one at 160 must not.
    image({100, 10}, {100, 50}, "", ImageFillMethod::Horizontal, 0.25f);
    // The disc's centre is (300, 60), so the probes at x = 320 and 280 lie on either side of the
    // half fill. The point (253, 13) is inside the box but about 66 pixels from the centre, beyond
    // the radius of 50.
    image({250, 10}, {100, 100}, "Circle", ImageFillMethod::Radial, 0.5f);
    // The centre is (450, 60), where the hole is probed; x = 494 is 44 pixels out, on the band.
    image({400, 10}, {100, 100}, "Ring", ImageFillMethod::None, 1);
    Text& label = Element(hud, {20, 290}, {300, 50}).AddComponent<Text>();
    label.SetText("WWW");
    label.SetFontSize(40);
    label.SetAlignment(TextAlignment::Left);
    label.SetColor(white);

    Bitmap shot = Frame();
    // Canvas positions count up from the bottom while bitmap rows count down from the top, so y =
    // 0 maps to the last row, height - 1.
    auto at = [&](int x, int yFromBottom) { return PixelAt(shot, x, shot.height - 1 - yFromBottom); };
    struct Probe {
        const char* what;
        int x, y; // from the bottom left
        bool red;
    };
    const Probe probes[] = {
        {"rectangle", 35, 35, true},
        {"outside the rectangle", 80, 35, false},
        {"filled quarter", 110, 35, true},
        {"unfilled rest", 160, 35, false},
        {"radial fill, clockwise from the top: right half", 320, 60, true},
        {"radial fill: left half", 280, 60, false},
        {"disc corner", 253, 13, false},
        {"ring", 494, 60, true},
        {"ring hole", 450, 60, false},
    };
    for (const Probe& probe : probes) {
        Vec3 pixel = at(probe.x, probe.y);
        EXPECT_EQ(LooksLike(pixel, red), probe.red)
            << probe.what << " at " << probe.x << "," << probe.y << ": " << pixel.x << " " << pixel.y << " " << pixel.z;
    }
    int textPixels = 0;
    // Counts nearly white pixels in the left part of the label's box, where left-aligned text
    // begins. Every channel must exceed 0.95, so the red shapes and the blended edges of the
    // letters do not count.
    for (int y = 290; y < 340; ++y)
        for (int x = 20; x < 200; ++x) textPixels += glm::all(glm::greaterThan(at(x, y), Vec3(0.95f)));
    EXPECT_GT(textPixels, 300) << "the label is not drawn in its box";
}

// Each kind of quad has its own program; overlapping ones still cover each other in the order they were added.
TEST_F(WindowTest, OverlappingImagesOfEveryKindCoverInHierarchyOrder) {
    const Color red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1};
    GameObject& hud = world.CreateGameObject("Hud");
    hud.AddComponent<Canvas>();
    auto image = [&](Vec2 corner, Vec2 extent, const Color& color, const char* sprite, float radialFill) {
        Image& shape = Element(hud, corner, extent).AddComponent<Image>();
        shape.SetColor(color);
        shape.SetSprite(sprite);
        // A fill below 1 selects the radial method, so this one number decides which kind of quad
        // is drawn.
        shape.SetFillMethod(radialFill < 1 ? ImageFillMethod::Radial : ImageFillMethod::None);
        shape.SetFillAmount(radialFill);
    };
    image({10, 10}, {200, 100}, red, "", 1);
    // The unfilled tenth lies just left of the top, as the fill runs clockwise from there. The
    // probe at (90, 40) is 225 degrees round, or 0.625 of the turn, so it falls in the filled
    // part.
    image({60, 10}, {100, 100}, green, "Circle", 0.9f); // centre (110, 60)
    // The probe at (130, 70) is inside this square and also inside the filled disc, so it would be
    // green if the order were lost.
    image({120, 60}, {40, 40}, blue, "", 1);
    Text& label = Element(hud, {20, 40}, {60, 60}).AddComponent<Text>();
    label.SetText("W");
    label.SetFontSize(60);
    label.SetAlignment(TextAlignment::Left);
    label.SetColor({1, 1, 1, 1});
    image({28, 62}, {4, 4}, blue, "", 1); // a speck over the letter

    Bitmap shot = Frame();
    auto at = [&](int x, int yFromBottom) { return PixelAt(shot, x, shot.height - 1 - yFromBottom); };
    struct Probe {
        const char* what;
        int x, y; // from the bottom left
        Color color;
    };
    const Probe probes[] = {
        {"rectangle alone", 190, 20, red},
        {"disc over the rectangle", 90, 40, green},
        {"rectangle over the disc", 130, 70, blue},
        {"speck over the letter", 30, 64, blue},
    };
    for (const Probe& probe : probes) {
        Vec3 pixel = at(probe.x, probe.y);
        EXPECT_TRUE(LooksLike(pixel, probe.color))
            << probe.what << " at " << probe.x << "," << probe.y << ": " << pixel.x << " " << pixel.y << " " << pixel.z;
    }
    int letterPixels = 0;
    // The red rectangle lies under the whole of this box and the other shapes are green or blue,
    // so white pixels here can come only from the letter.
    for (int y = 40; y < 100; ++y)
        for (int x = 20; x < 80; ++x) letterPixels += glm::all(glm::greaterThan(at(x, y), Vec3(0.95f)));
    EXPECT_GT(letterPixels, 100) << "the letter is not drawn over the rectangle";
}

} // namespace
