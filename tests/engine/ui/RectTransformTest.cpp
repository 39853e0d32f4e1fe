/*
 * Checks how anchors, pivot, size delta and anchored position become the place and size of an
 * element. The elements hang under an overlay canvas on a screen of 800 x 600, where world
 * positions equal pixels, so expected values can be worked out by hand. No test steps the world:
 * after a setter or a new screen size, the layout must be right as soon as it is read. Two tests
 * write the fields as data inside a construction scope instead, and there the layout is due once
 * the components wake at its end.
 */
#include "engine/ui/RectTransform.hpp"
#include "engine/platform/Screen.hpp"

#include "engine/core/World.hpp"
#include "engine/RegisterEngineTypes.hpp"
#include "engine/scene/TypeRegistry.hpp"
#include "engine/scene/ValueCodec.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/UISystem.hpp"

#include "tests/support/ReflectedField.hpp"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

class RectTransformTest : public ::testing::Test {
protected:
    World world;
    Scene& scene = world.CreateScene("Main");
    UISystem& ui = world.System<UISystem>();
    GameObject& canvasObject = world.CreateGameObject("Canvas");
    // A pointer and not a reference, because the canvas is added in the constructor body, after
    // the screen has its size.
    Canvas* canvas = nullptr;

    RectTransformTest() {
        world.System<Screen>().SetSize(800, 600);
        canvas = &canvasObject.AddComponent<Canvas>();
    }
    // Returns the element with its default anchors, pivot and size, so a test sets just the values
    // it is about.
    RectTransform& Element(const char* name, GameObject& parent) {
        return world.CreateGameObject(name, parent.GetTransform()).AddComponent<RectTransform>();
    }
};

// Allows a thousandth of a unit on each axis for rounding in the transform arithmetic.
void ExpectNear(Vec2 actual, Vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

TEST_F(RectTransformTest, AnOverlayCanvasCoversTheScreenSoWorldPositionsArePixels) {
    RectTransform& root = canvas->Rect();
    ExpectNear(root.Size(), {800, 600}, "size");
    ExpectNear(Vec2(root.WorldPosition()), {400, 300}, "centre");
    canvas->SetScaleFactor(2);
    // The size is in canvas units, 800 / 2 by 600 / 2, while the world corners below remain in
    // pixels and still span the whole screen.
    ExpectNear(root.Size(), {400, 300}, "in canvas units");
    auto corners = root.WorldCorners();
    ExpectNear(Vec2(corners[0]), {0, 0}, "bottom left pixel");
    ExpectNear(Vec2(corners[2]), {800, 600}, "top right pixel");
}

TEST_F(RectTransformTest, ElementsBuiltWithTheirCanvasInOneLoadKeepTheirAnchoredPositions) {
    // As a scene load does: the canvas wakes (and covers the screen) before the elements inside it.
    RectTransform* element = nullptr;
    {
        World::ConstructionScope scope(world);
        GameObject& overlay = world.CreateGameObject("Overlay");
        overlay.AddComponent<Canvas>(); // listed before its rectangle, as scene data may
        overlay.AddComponent<RectTransform>();
        // Kept as a pointer declared outside the scope, since the element may be judged only after
        // the scope has closed and the components are awake.
        element = &world.CreateGameObject("TopLeft", overlay.GetTransform()).AddComponent<RectTransform>();
        // The loader fills the fields themselves, not through the setters.
        TypeRegistry registry;
        RegisterEngineTypes(registry);
        // Both anchors and the pivot are the top left corner, at 0,600 in pixels, so an offset of
        // 20,-20 must put the element at 20,580.
        for (auto [name, value] : {std::pair{"anchorMin", Vec2(0, 1)}, std::pair{"anchorMax", Vec2(0, 1)},
                                   std::pair{"pivot", Vec2(0, 1)}, std::pair{"anchoredPosition", Vec2(20, -20)}})
            TestSupport::SetField(registry, *element, name, value);
    }
    ExpectNear(element->AnchoredPosition(), {20, -20}, "anchored position");
    ExpectNear(Vec2(element->WorldPosition()), {20, 580}, "20 pixels in from the top left corner");
}

struct LayoutCase {
    const char* what;
    // These five are the input given to the setters; the two members after them are the expected
    // result.
    Vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    Vec2 worldPosition; // pixels
    Vec2 size;
};

// Joins the canvas fixture with a parameter, so each case gets a new world and an element with
// nothing left over from another.
class RectLayout : public RectTransformTest, public ::testing::WithParamInterface<LayoutCase> {};

// The size is the anchors' span of the parent plus the size delta, and the position is the point
// between the anchors picked by the pivot, plus the anchored position. In the inset case, 800 - 40
// = 760 and 600 - 20 = 580, with the pivot halfway at 400,300.
TEST_P(RectLayout, ElementsSitAtTheirAnchorsPlusTheirAnchoredPosition) {
    const LayoutCase& c = GetParam();
    RectTransform& rect = Element("Element", canvasObject);
    rect.SetAnchorMin(c.anchorMin);
    rect.SetAnchorMax(c.anchorMax);
    rect.SetPivot(c.pivot);
    rect.SetSizeDelta(c.sizeDelta);
    rect.SetAnchoredPosition(c.anchoredPosition);
    ExpectNear(Vec2(rect.WorldPosition()), c.worldPosition, c.what);
    ExpectNear(rect.Size(), c.size, c.what);
    // Reading the anchored position back must return what was set, whatever the anchors and pivot
    // are.
    ExpectNear(rect.AnchoredPosition(), c.anchoredPosition, c.what);
}

// The last case treats the axes differently: x is stretched, so the width is 800 + 0 and the pivot
// sits at 400, while y has both anchors at 0, so the height is the size delta of 60 and the
// position is 0 + 10.
INSTANTIATE_TEST_SUITE_P(
    RectTransform, RectLayout,
    ::testing::Values(
        LayoutCase{"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {10, -20}, {410, 280}, {100, 50}},
        LayoutCase{"bottom left corner", {0, 0}, {0, 0}, {0, 0}, {100, 50}, {20, 30}, {20, 30}, {100, 50}},
        LayoutCase{"top right corner, pivot at its own top right",
                   {1, 1},
                   {1, 1},
                   {1, 1},
                   {100, 50},
                   {-10, -10},
                   {790, 590},
                   {100, 50}},
        LayoutCase{"stretched across, inset by the size delta",
                   {0, 0},
                   {1, 1},
                   {0.5f, 0.5f},
                   {-40, -20},
                   {0, 0},
                   {400, 300},
                   {760, 580}},
        LayoutCase{"stretched along the bottom", {0, 0}, {1, 0}, {0.5f, 0}, {0, 60}, {0, 10}, {400, 10}, {800, 60}}));

TEST_F(RectTransformTest, MovingTheObjectMovesTheElement) {
    RectTransform& body = Element("Body", canvasObject);
    body.GetTransform().SetPosition({120, 80, 0}); // as a joystick places its body under the finger
    // Works backwards from the world position: the default anchors are at the canvas centre,
    // 400,300, so the result is -280,-220.
    ExpectNear(body.AnchoredPosition(), {120 - 400, 80 - 300}, "anchored");
    RectTransform& handle = Element("Handle", body.GetGameObject());
    handle.SetAnchoredPosition({15, -5});
    // The child counts from the body's new place: 120 + 15 and 80 - 5.
    ExpectNear(Vec2(handle.WorldPosition()), {135, 75}, "child of the moved body");
}

TEST_F(RectTransformTest, ANewScreenSizeKeepsElementsAtTheirAnchors) {
    RectTransform& corner = Element("Corner", canvasObject);
    corner.SetAnchorMin({1, 1});
    corner.SetAnchorMax({1, 1});
    corner.SetAnchoredPosition({-50, -50});
    RectTransform& bar = Element("Bar", canvasObject);
    bar.SetAnchorMin({0, 0});
    bar.SetAnchorMax({1, 0});
    bar.SetSizeDelta({0, 40});
    // A child of the bar, so the new screen width has to pass through the bar's own stretched size
    // before it reaches the label.
    RectTransform& label = Element("Label", bar.GetGameObject());
    label.SetAnchorMin({1, 0.5f});
    label.SetAnchorMax({1, 0.5f});
    label.SetAnchoredPosition({-30, 0});

    // Changed after everything is laid out. The corner moves to 1080 - 50 and 1920 - 50, and the
    // label to 1080 - 30. Its y is 0, because the bar is centred on the bottom edge of the screen.
    world.System<Screen>().SetSize(1080, 1920);
    ExpectNear(Vec2(corner.WorldPosition()), {1030, 1870}, "corner");
    ExpectNear(bar.Size(), {1080, 40}, "bar stretches");
    ExpectNear(Vec2(label.WorldPosition()), {1050, 0}, "label at the right end of the bar");
}

TEST_F(RectTransformTest, ACanvasWithAReferenceSizeScalesSoThatRectangleFitsEveryScreen) {
    RectTransform& panel = Element("Panel", canvasObject); // a centred panel as wide as the reference
    panel.SetSizeDelta({720, 400});
    RectTransform& corner = Element("Corner", canvasObject);
    corner.SetAnchorMin({0, 1});
    corner.SetAnchorMax({0, 1});
    corner.SetAnchoredPosition({20, -20});
    // The scale becomes the smaller of width / 720 and height / 720. For 1080 x 2340 that is the
    // smaller of 1.5 and 3.25, and for 640 x 360 the smaller of about 0.89 and 0.5.
    canvas->SetReferenceSize({720, 720});
    struct Case {
        const char* what;
        int width, height;
        float scale;
    };
    const Case cases[] = {
        {"a 1280 x 720 window: the height limits", 1280, 720, 1},
        {"a phone held upright: the width limits", 720, 1280, 1},
        {"a large phone upright", 1080, 2340, 1.5f},
        {"a small window", 640, 360, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world.System<Screen>().SetSize(c.width, c.height);
        EXPECT_FLOAT_EQ(canvas->ScaleFactor(), c.scale);
        auto corners = panel.WorldCorners();
        // On the upright phones, the panel is exactly as wide as the screen, 720 x 1.5 = 1080 for
        // the large one, so the bounds need a little room for rounding.
        EXPECT_GE(corners[0].x, -1e-3f) << "the panel's left edge on the screen";
        EXPECT_LE(corners[2].x, c.width + 1e-3f) << "the panel's right edge on the screen";
        // Offsets are in canvas units and grow with the scale: at 1.5 on a height of 2340, the
        // corner element is at 30,2310.
        ExpectNear(Vec2(corner.WorldPosition()), {20 * c.scale, c.height - 20 * c.scale}, "the corner element");
    }
    // A zero size turns the reference off. The screen still has the 640 x 360 of the last case,
    // which at scale 1 is also the canvas size.
    canvas->SetReferenceSize({0, 0});
    canvas->SetScaleFactor(1);
    ExpectNear(canvas->Rect().Size(), {640, 360}, "without a reference the scale factor holds again");
}

TEST_F(RectTransformTest, LayoutGivenAsDataIsAppliedWhenTheElementWakes) {
    // Reading fields needs a context that can resolve references. The layout data holds none, so
    // both functions throw and an unexpected lookup fails the test.
    struct NoReferences : ReadContext {
        using ReadContext::ReadContext;
        GameObject& ResolveObject(const DataNode& node) override { throw DataError(node.Line(), "none"); }
        Asset& ResolveAsset(const DataNode& node) override { throw DataError(node.Line(), "none"); }
    };
    TypeRegistry registry;
    RegisterEngineTypes(registry);
    NoReferences context(registry);
    GameObject& object = world.CreateGameObject("Loaded", canvasObject.GetTransform());
    {
        World::ConstructionScope scope(world); // as the scene loader builds objects
        RectTransform& rect = object.AddComponent<RectTransform>();
        ReadFields(ParseData(R"({"anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [30, 40]})"), &rect,
                   *registry.Find<RectTransform>(), context);
    }
    // Read after the scope has closed. Both anchors are at the bottom left corner, so the position
    // in pixels equals the anchored position.
    ExpectNear(Vec2(object.GetTransform().Position()), {30, 40}, "laid out at wake");
}

} // namespace
