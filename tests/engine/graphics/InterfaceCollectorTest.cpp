/*
 * Builds small worlds of canvases, images, labels and text meshes, runs them through FrameBuilder
 * and reads the resulting quads. Overlay canvases end up in overlayQuads in pixels, world-space
 * canvases and text meshes in worldQuads in world units. Quads are told apart by colour, shape or
 * position, and because later quads cover earlier ones, their order in the list is often the very
 * thing tested. The fixture supplies the world, the font and the builder, and each test calls
 * Build once its objects are in place.
 */
#include "engine/graphics/FrameBuilder.hpp"
#include "engine/platform/Screen.hpp"

#include "engine/camera/Camera.hpp"
#include "engine/core/World.hpp"
#include "engine/scene/AssetStore.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/SpriteShape.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/TextMesh.hpp"
#include "tests/engine/graphics/GraphicsTestSupport.hpp"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

// The world's Screen and the size passed to Build are both 800 x 600; keep the two equal when
// changing either. The builder is optional because it needs the font, which is known only once
// SetUp has run.
class InterfaceCollectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        font = TestSupport::TestFont(&error);
        ASSERT_NE(font, nullptr) << error;
        builder.emplace(font);
        world.System<Screen>().SetSize(800, 600);
    }

    Canvas& MakeCanvas(const char* name, int sortingOrder = 0) {
        GameObject& object = world.CreateGameObject(name);
        Canvas& canvas = object.AddComponent<Canvas>();
        canvas.SetSortingOrder(sortingOrder);
        return canvas;
    }
    GameObject& Element(const char* name, GameObject& parent, Vec2 corner, Vec2 size) {
        return TestSupport::CanvasElement(world, parent, corner, size, name);
    }
    Image& AddImage(GameObject& parent, const char* name, Vec2 corner, Vec2 size, Color color,
                    const char* sprite = "") {
        Image& image = Element(name, parent, corner, size).AddComponent<Image>();
        image.SetColor(color);
        image.SetSprite(sprite);
        return image;
    }
    // The tests finish reading one frame before they build the next, so none of them relies on an
    // earlier reference keeping its contents.
    const RenderFrame& Build() { return builder->Build(world, {800, 600}); }

    World world;
    // Made from world, so it has to be declared after it.
    Scene& scene = world.CreateScene("Main");
    const FontAtlas* font = nullptr;
    std::optional<FrameBuilder> builder;
};

// Takes the first of the quad's four vertices to speak for the whole quad: quad 3 is read at
// vertex 12.
Color QuadColor(const std::vector<QuadVertex>& quads, std::size_t quad) { return quads[quad * 4].color; }

TEST_F(InterfaceCollectorTest, CanvasesDrawBySortingOrderAndElementsInHierarchyOrder) {
    const Color red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1}, grey{0.5f, 0.5f, 0.5f, 1};
    // The front canvas is made first, so order of creation alone would give the wrong result.
    Canvas& front = MakeCanvas("Front", 5);
    Canvas& back = MakeCanvas("Back", -1);
    GameObject& panel = AddImage(back.GetGameObject(), "Panel", {0, 0}, {400, 300}, red).GetGameObject();
    AddImage(panel, "Icon", {10, 10}, {50, 50}, green);
    AddImage(back.GetGameObject(), "Bar", {0, 400}, {400, 20}, blue);
    AddImage(front.GetGameObject(), "Popup", {300, 300}, {100, 100}, grey);
    Image& hidden = AddImage(back.GetGameObject(), "Hidden", {0, 0}, {10, 10}, grey);
    // Two ways of hiding are covered: switching off the Image component here, and deactivating the
    // whole object below. Six images are made and four may be drawn.
    hidden.SetEnabled(false);
    GameObject& closed = AddImage(back.GetGameObject(), "Closed", {0, 0}, {10, 10}, grey).GetGameObject();
    closed.SetActive(false);

    const RenderFrame& frame = Build();
    ASSERT_EQ(frame.overlayQuads.size(), 4u * 4);
    EXPECT_EQ(QuadColor(frame.overlayQuads, 0), red);
    EXPECT_EQ(QuadColor(frame.overlayQuads, 1), green) << "a child covers its parent";
    EXPECT_EQ(QuadColor(frame.overlayQuads, 2), blue) << "a later sibling covers an earlier one's children";
    EXPECT_EQ(QuadColor(frame.overlayQuads, 3), grey) << "the canvas of the higher sorting order comes last";
    // An overlay canvas's elements sit at screen pixels.
    EXPECT_EQ(frame.overlayQuads[4].position, Vec3(10, 10, 0));
    EXPECT_EQ(frame.overlayQuads[6].position, Vec3(60, 60, 0));
}

TEST_F(InterfaceCollectorTest, ACanvasInsideAnotherIsDrawnOnceAsPartOfIt) {
    Canvas& outer = MakeCanvas("Outer");
    GameObject& innerObject = Element("Inner", outer.GetGameObject(), {0, 0}, {100, 100});
    // Were the inner canvas sorted on its own, its order of 10 would put the white dot after the
    // black one. White coming first shows that it keeps its place in the outer hierarchy, and the
    // count of 8 vertices that it is not drawn a second time.
    innerObject.AddComponent<Canvas>().SetSortingOrder(10);
    AddImage(innerObject, "Dot", {0, 0}, {5, 5}, {1, 1, 1, 1});
    AddImage(outer.GetGameObject(), "After", {0, 0}, {5, 5}, {0, 0, 0, 1});
    const RenderFrame& frame = Build();
    ASSERT_EQ(frame.overlayQuads.size(), 8u);
    EXPECT_EQ(QuadColor(frame.overlayQuads, 0), (Color{1, 1, 1, 1}));
}

TEST_F(InterfaceCollectorTest, SpritesPickTheShapeAndTheFillComesFromTheImage) {
    Canvas& canvas = MakeCanvas("Hud");
    struct Case {
        const char* sprite;
        QuadShape shape;
    };
    // "Panel" names neither a built-in shape nor a stored asset, and so falls back to the plain
    // rectangle.
    const Case cases[] = {
        {"Circle", QuadShape::Circle}, {"Ring", QuadShape::Ring}, {"", QuadShape::Rect}, {"Panel", QuadShape::Rect}};
    for (const Case& c : cases) AddImage(canvas.GetGameObject(), c.sprite, {0, 0}, {10, 10}, {1, 1, 1, 1}, c.sprite);
    Image& ring = AddImage(canvas.GetGameObject(), "Countdown", {100, 100}, {80, 80}, {1, 1, 1, 1}, "Ring");
    ring.SetFillMethod(ImageFillMethod::Radial);
    ring.SetFillAmount(0.3f);
    const RenderFrame& frame = Build();
    ASSERT_EQ(frame.overlayQuads.size(), 5u * 4);
    // Siblings draw in the order they were added, so case i starts at vertex 4 * i. The countdown
    // ring comes fifth, at vertex 16.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(frame.overlayQuads[i * 4].shape.x, static_cast<float>(cases[i].shape)) << cases[i].sprite;
    EXPECT_FLOAT_EQ(frame.overlayQuads[16].radialFill, 0.3f);
}

TEST_F(InterfaceCollectorTest, LabelsAlignInTheirRectangleAndScaleWithTheCanvas) {
    Canvas& canvas = MakeCanvas("Hud");
    canvas.SetScaleFactor(2); // canvas units are two pixels
    struct Case {
        TextAlignment alignment;
        float inkLeft, inkRight; // expected, in pixels, within a tolerance
    };
    // Measure answers in units of the font size; times 20 gives canvas units, and times the scale
    // of 2 gives pixels.
    const float width = font->Measure("88").width * 20 * 2;
    // The box covers pixels 20 to 220, with its middle at 120. If the text were 50 pixels wide,
    // the ink would span 20 to 70, 95 to 145 and 170 to 220.
    const Case cases[] = {{TextAlignment::Left, 20, 20 + width},
                          {TextAlignment::Center, 120 - width / 2, 120 + width / 2},
                          {TextAlignment::Right, 220 - width, 220}};
    for (const Case& c : cases) {
        // A 100 x 50 unit box at (10, 10) units: pixels 20..220 wide, 20..120 high.
        GameObject& box = Element("Label", canvas.GetGameObject(), {10, 10}, {100, 50});
        Text& label = box.AddComponent<Text>();
        label.SetText("88");
        label.SetFontSize(20);
        label.SetAlignment(c.alignment);
        const RenderFrame& frame = Build();
        ASSERT_EQ(frame.overlayQuads.size(), 8u);
        // Vertex 0 is the lower left corner of the first digit and vertex 6 the upper right corner
        // of the second, so together they give the extent of the ink. The tolerances leave room
        // for the blank margins around the digits.
        float left = frame.overlayQuads[0].position.x, right = frame.overlayQuads[6].position.x;
        float bottom = frame.overlayQuads[0].position.y, top = frame.overlayQuads[1].position.y;
        EXPECT_NEAR(left, c.inkLeft, 4) << static_cast<int>(c.alignment);
        EXPECT_NEAR(right, c.inkRight, 4) << static_cast<int>(c.alignment);
        EXPECT_NEAR(0.5f * (bottom + top), 70, 6) << "centred on the box's middle line";
        EXPECT_NEAR(top - bottom, 40 * 0.75f, 8) << "digits are about three quarters of the 40-pixel line";
        // Hides this label before the next pass. Otherwise the next frame would hold 16 vertices,
        // and vertex 0 would still belong to the old label.
        box.SetActive(false);
    }
}

TEST_F(InterfaceCollectorTest, WorldSpaceCanvasesAndTextMeshesStandInTheWorld) {
    GameObject& cameraObject = world.CreateGameObject("Camera");
    // Having a Camera component is not enough: the tag is what makes it the main camera and sets
    // hasCamera.
    cameraObject.SetTag(Camera::kMainCameraTag);
    cameraObject.AddComponent<Camera>();
    Canvas& sign = MakeCanvas("Sign");
    sign.SetRenderMode(CanvasRenderMode::WorldSpace);
    sign.GetTransform().SetPosition({0, 2, 10});
    sign.GetTransform().SetLocalScale(Vec3(0.01f)); // a hundred canvas units to the metre
    // With the pivot at the lower left, the canvas's position is also the board's lower left
    // corner. At a scale of 0.01 the 100 x 50 units become 1 x 0.5, so the opposite corner is at
    // (1, 2.5, 10).
    sign.Rect().SetPivot({0, 0});
    sign.Rect().SetSizeDelta({100, 50});
    AddImage(sign.GetGameObject(), "Board", {0, 0}, {100, 50}, {0.6f, 0.4f, 0.2f, 1});

    GameObject& price = world.CreateGameObject("Price");
    price.GetTransform().SetPosition({3, 1, 4});
    TextMesh& text = price.AddComponent<TextMesh>();
    text.SetText("50");
    text.SetCharacterSize(0.5f);

    const RenderFrame& frame = Build();
    EXPECT_TRUE(frame.hasCamera);
    EXPECT_TRUE(frame.overlayQuads.empty());
    ASSERT_EQ(frame.worldQuads.size(), 3u * 4);
    // The text mesh's two digits (after the farther board), centred on its position, half a unit per line.
    Vec3 low(1e9f), high(-1e9f);
    // The board lies at depth 10 and the text at 4, so the board takes vertices 0 to 3 and the
    // digits the eight after them.
    for (std::size_t i = 4; i < 12; ++i) {
        low = glm::min(low, frame.worldQuads[i].position);
        high = glm::max(high, frame.worldQuads[i].position);
    }
    EXPECT_NEAR(0.5f * (low.x + high.x), 3, 0.05f);
    EXPECT_NEAR(0.5f * (low.y + high.y), 1, 0.1f);
    // Half a unit for the line times about three quarters for a digit gives 0.375.
    EXPECT_NEAR(high.y - low.y, 0.5f * 0.75f, 0.1f);
    EXPECT_FLOAT_EQ(low.z, 4);
    EXPECT_FLOAT_EQ(high.z, 4);
    // The board: its own size at the canvas's scale.
    EXPECT_EQ(frame.worldQuads[0].position, Vec3(0, 2, 10));
    EXPECT_NEAR(glm::distance(frame.worldQuads[2].position, Vec3(1, 2.5f, 10)), 0, 1e-5f);
}

TEST_F(InterfaceCollectorTest, WorldLabelsDrawFarthestFirstSoTheNearerCoversTheFarther) {
    GameObject& cameraObject = world.CreateGameObject("Camera");
    cameraObject.SetTag(Camera::kMainCameraTag);
    cameraObject.AddComponent<Camera>();
    const Color nearColour{1, 0, 0, 1}, middleColour{0, 1, 0, 1}, farColour{0, 0, 1, 1};
    // Made nearest first, and off the line of sight, to show that depth along the view counts, not distance.
    auto plate = [&](const char* name, Vec3 at, Color colour) {
        Canvas& canvas = MakeCanvas(name);
        canvas.SetRenderMode(CanvasRenderMode::WorldSpace);
        canvas.GetTransform().SetPosition(at);
        canvas.GetTransform().SetLocalScale(Vec3(0.01f));
        AddImage(canvas.GetGameObject(), "Back", {0, 0}, {100, 50}, colour);
    };
    plate("Near", {0, 0, 5}, nearColour);
    GameObject& price = world.CreateGameObject("Price");
    // The distance from the origin is about 12.04 here against 11 for "Far", so sorting by
    // distance would draw the price first. By depth it is 9 against 11, and "Far" has to come
    // first.
    price.GetTransform().SetPosition({8, 0, 9}); // farther sideways than "Far", but nearer along the view
    TextMesh& text = price.AddComponent<TextMesh>();
    text.SetText("7");
    text.SetColor(middleColour);
    plate("Far", {0, 0, 11}, farColour);

    const RenderFrame& frame = Build();
    ASSERT_EQ(frame.worldQuads.size(), 3u * 4);
    EXPECT_EQ(QuadColor(frame.worldQuads, 0), farColour);
    EXPECT_EQ(QuadColor(frame.worldQuads, 1), middleColour);
    EXPECT_EQ(QuadColor(frame.worldQuads, 2), nearColour);
}

TEST_F(InterfaceCollectorTest, ATextMeshWithABackColourLaysAPlateUnderItsWholeText) {
    GameObject& cameraObject = world.CreateGameObject("Camera");
    cameraObject.SetTag(Camera::kMainCameraTag);
    cameraObject.AddComponent<Camera>();
    GameObject& price = world.CreateGameObject("Price");
    price.GetTransform().SetPosition({0, 1, 6});
    TextMesh& text = price.AddComponent<TextMesh>();
    text.SetText("3000");
    const Color back{0.1f, 0.1f, 0.1f, 0.95f};
    text.SetBackColor(back);

    const RenderFrame& frame = Build();
    ASSERT_EQ(frame.worldQuads.size(), 5u * 4) << "a plate and four digits";
    EXPECT_EQ(QuadColor(frame.worldQuads, 0), back) << "the plate comes before the digits it lies under";
    // Corners 0 and 2 of the plate are its lower left and upper right, which is enough to bound it
    // while the text is unturned.
    Vec3 low = frame.worldQuads[0].position, high = frame.worldQuads[2].position;
    for (std::size_t i = 4; i < frame.worldQuads.size(); ++i) {
        Vec3 corner = frame.worldQuads[i].position;
        // Strict comparisons, so the plate must reach past the digits on all four sides and not
        // merely touch them.
        EXPECT_TRUE(corner.x > low.x && corner.x < high.x && corner.y > low.y && corner.y < high.y)
            << "a digit's corner at (" << corner.x << ", " << corner.y << ") lies off the plate";
    }
    // Without a back colour only the digits are drawn.
    text.SetBackColor({0, 0, 0, 0});
    EXPECT_EQ(Build().worldQuads.size(), 4u * 4);
}

TEST_F(InterfaceCollectorTest, AnImageWhoseSpriteNamesASpriteShapeDrawsItsPolygonsOverItsRectangle) {
    SpriteShape& shape = world.System<AssetStore>().Create<SpriteShape>("Icons/Test");
    // Corners are fractions of the image's rectangle, from (0, 0) at the lower left to (1, 1) at
    // the upper right. A quad holds two triangles of a polygon's fan, so the pentagon's three
    // triangles need two quads, the second with its last corner repeated.
    shape.parts = {{{{0, 0}, {1, 0}, {0.5f, 1}}},                                 // a triangle: one quad
                   {{{0, 0}, {0.4f, 0}, {0.5f, 0.2f}, {0.2f, 0.4f}, {0, 0.2f}}}}; // a pentagon: two quads
    Canvas& canvas = MakeCanvas("Hud");
    const Color brown{0.55f, 0.34f, 0.16f, 1};
    Image& icon = AddImage(canvas.GetGameObject(), "Icon", {100, 200}, {40, 20}, brown, "Icons/Test");
    AddImage(canvas.GetGameObject(), "Missing", {0, 0}, {10, 10}, brown, "Icons/None");

    const RenderFrame& frame = Build();
    ASSERT_EQ(frame.overlayQuads.size(), 4u * 4) << "three quads of polygons and the missing sprite's rectangle";
    // The triangle, its last corner repeated, stretched over the 40 x 20 rectangle at (100, 200).
    EXPECT_EQ(frame.overlayQuads[0].position, Vec3(100, 200, 0));
    EXPECT_EQ(frame.overlayQuads[1].position, Vec3(140, 200, 0));
    EXPECT_EQ(frame.overlayQuads[2].position, Vec3(120, 220, 0));
    EXPECT_EQ(frame.overlayQuads[3].position, Vec3(120, 220, 0));
    // The pentagon's fan: (p0, p1, p2, p3), then (p0, p3, p4, p4).
    EXPECT_EQ(frame.overlayQuads[7].position, Vec3(108, 208, 0));
    EXPECT_EQ(frame.overlayQuads[8].position, Vec3(100, 200, 0));
    EXPECT_EQ(frame.overlayQuads[10].position, Vec3(100, 204, 0));
    for (std::size_t quad = 0; quad < 3; ++quad) {
        EXPECT_EQ(QuadColor(frame.overlayQuads, quad), brown);
        EXPECT_EQ(frame.overlayQuads[quad * 4].shape.x, static_cast<float>(QuadShape::Rect));
    }
    // A sprite no asset names keeps the filled rectangle.
    EXPECT_EQ(frame.overlayQuads[12].position, Vec3(0, 0, 0));
    EXPECT_EQ(frame.overlayQuads[14].position, Vec3(10, 10, 0));

    // A sprite added to the store later, and a changed sprite, are drawn from the next frame on.
    world.System<AssetStore>().Create<SpriteShape>("Icons/None").parts = {{{{0, 0}, {1, 0}, {0, 1}}}};
    EXPECT_EQ(Build().overlayQuads.size(), 4u * 4) << "three quads of the icon, one of the late triangle";
    // The icon drops from three quads to one. Had the builder held on to the shape found earlier,
    // the count would stay at 16 vertices.
    icon.SetSprite("Icons/None");
    EXPECT_EQ(Build().overlayQuads.size(), 2u * 4) << "a triangle each";
}

// The camera exists but lacks the tag, so the frame reports none, while the overlay, which needs
// no camera, is still drawn in full.
TEST_F(InterfaceCollectorTest, WithoutAMainCameraOnlyTheOverlayIsBuilt) {
    Canvas& canvas = MakeCanvas("Hud");
    AddImage(canvas.GetGameObject(), "Dot", {0, 0}, {5, 5}, {1, 1, 1, 1});
    GameObject& cameraObject = world.CreateGameObject("Camera");
    cameraObject.AddComponent<Camera>(); // not tagged as the main camera
    const RenderFrame& frame = Build();
    EXPECT_FALSE(frame.hasCamera);
    EXPECT_EQ(frame.overlayQuads.size(), 4u);
}

} // namespace
