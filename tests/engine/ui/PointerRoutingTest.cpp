/*
 * Checks which element gets a pointer's down, drag, up and click, and in what order. Tests push
 * pointer phases into Input, step the world so that they are routed, and compare a shared journal
 * with the exact entries expected. A Recorder on an element writes those entries, so an element
 * without one can catch a pointer and still leave no trace. Positions are screen pixels with the
 * origin at the bottom left. The journal outlives the tests, so whoever uses it must clear it
 * first.
 */
#include "engine/ui/PointerRouter.hpp"
#include "engine/platform/Screen.hpp"

#include "engine/core/World.hpp"
#include "engine/platform/Input.hpp"
#include "engine/ui/Button.hpp"
#include "engine/camera/Camera.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/PointerHandlers.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UISystem.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;
using ::testing::ElementsAre;

namespace {

// One list for all recorders, so that the order of events between different elements is checked as
// well.
std::vector<std::string> journal;

// Coordinates are cut to whole numbers, so 150.9 would read as 150; the exact comparisons use
// whole pixels.
std::string At(const char* what, const Behaviour& who, Vec2 p) {
    return who.ObjectName() + " " + what + " " + std::to_string(static_cast<int>(p.x)) + "," +
           std::to_string(static_cast<int>(p.y));
}

// Implements all four handler interfaces, so its object can be the target of a press, a drag, a
// release and a click. The entry carries the name of the object that received the event, which
// need not be the one under the pointer.
struct Recorder : Behaviour, IPointerDownHandler, IDragHandler, IPointerUpHandler, IPointerClickHandler {
    void OnPointerDown(const PointerEventData& d) override { journal.push_back(At("down", *this, d.position)); }
    void OnDrag(const PointerEventData& d) override { journal.push_back(At("drag", *this, d.position)); }
    void OnPointerUp(const PointerEventData& d) override { journal.push_back(At("up", *this, d.position)); }
    void OnPointerClick(const PointerEventData& d) override { journal.push_back(At("click", *this, d.position)); }
};

class PointerRoutingTest : public ::testing::Test {
protected:
    // Members are built in the order of declaration, and the others refer into the world, so it
    // has to stay first.
    World world;
    Scene& scene = world.CreateScene("Main");
    Input& input = world.System<Input>();
    UISystem& ui = world.System<UISystem>();
    GameObject& canvasObject = world.CreateGameObject("Canvas");
    Canvas& canvas = canvasObject.AddComponent<Canvas>();

    PointerRoutingTest() {
        journal.clear();
        // The canvas exists before the screen gets this size and must follow the change. Tests
        // that look through a camera count on the view's centre being at 400,300.
        world.System<Screen>().SetSize(800, 600);
    }

    // A square element of `size` pixels with its lower left corner at `corner`.
    GameObject& Element(const char* name, GameObject& parent, Vec2 corner, float size, bool handles = true) {
        GameObject& object = world.CreateGameObject(name, parent.GetTransform());
        RectTransform& rect = object.AddComponent<RectTransform>();
        // With the pivot in the lower left corner, the position set below is that corner: corner
        // 100,100 and size 200 cover 100 to 300 on both axes.
        rect.SetPivot({0, 0});
        rect.SetSizeDelta({size, size});
        object.GetTransform().SetPosition({corner.x, corner.y, 0});
        object.AddComponent<Image>();
        // The image is what a pointer hits and the recorder is what handles it; leaving out the
        // recorder gives an element that blocks or passes on events.
        if (handles) object.AddComponent<Recorder>();
        return object;
    }
    void Pointer(PointerPhase phase, Vec2 p, int id = 0) {
        input.PushPointer(phase, id, p);
        // Stepping after each push puts every phase in a frame of its own. Tests that need several
        // phases in one frame push to the input directly.
        world.Step(0.02f);
    }
};

// Back covers 100 to 300 and Front 150 to 200, so 160,160 lies on both and 120,120 on Back alone.
TEST_F(PointerRoutingTest, ADownGoesToTheTopmostElementUnderThePointer) {
    Element("Back", canvasObject, {100, 100}, 200);
    Element("Front", canvasObject, {150, 150}, 50); // later sibling: drawn on top
    Pointer(PointerPhase::Down, {160, 160});
    Pointer(PointerPhase::Up, {160, 160});
    Pointer(PointerPhase::Down, {120, 120});
    Pointer(PointerPhase::Up, {120, 120});
    Pointer(PointerPhase::Down, {50, 50}); // over nothing
    EXPECT_THAT(journal, ElementsAre("Front down 160,160", "Front up 160,160", "Front click 160,160",
                                     "Back down 120,120", "Back up 120,120", "Back click 120,120"));
}

TEST_F(PointerRoutingTest, ADragThatLeavesTheElementStaysWithIt) {
    Element("Stick", canvasObject, {0, 0}, 100);
    Element("Other", canvasObject, {300, 300}, 100);
    Pointer(PointerPhase::Down, {50, 50});
    Pointer(PointerPhase::Move, {150, 50});  // off the stick
    Pointer(PointerPhase::Move, {350, 350}); // over the other element
    // The position equals that of the previous move, so no second "drag 350,350" may appear in the
    // journal.
    Pointer(PointerPhase::Move, {350, 350}); // no movement: no drag
    Pointer(PointerPhase::Up, {350, 350});
    EXPECT_THAT(journal, ElementsAre("Stick down 50,50", "Stick drag 150,50", "Stick drag 350,350", "Stick up 350,350"))
        << "no click, since the up was not over the stick";
}

TEST_F(PointerRoutingTest, AnElementThatCatchesNoPointersLetsThemThrough) {
    Element("Below", canvasObject, {0, 0}, 100);
    GameObject& glass = Element("Glass", canvasObject, {0, 0}, 100);
    // Glass keeps its Recorder, so this shows that the image's setting decides what is hit, not
    // the presence of a handler.
    glass.GetComponent<Image>()->SetRaycastTarget(false);
    Pointer(PointerPhase::Down, {10, 10});
    EXPECT_THAT(journal, ElementsAre("Below down 10,10"));
}

TEST_F(PointerRoutingTest, ARaycastTargetWithoutHandlerShieldsWhatLiesBelow) {
    Element("Below", canvasObject, {0, 0}, 100);
    // Panel lies on top but has no recorder, and neither has the canvas above it, so the press
    // finds no handler and must not fall through to Below.
    Element("Panel", canvasObject, {0, 0}, 100, false);
    Pointer(PointerPhase::Down, {10, 10});
    Pointer(PointerPhase::Up, {10, 10});
    EXPECT_TRUE(journal.empty());
}

TEST_F(PointerRoutingTest, HiddenOrDisabledElementsTakeNoPointers) {
    Element("Below", canvasObject, {0, 0}, 100);
    GameObject& hidden = Element("Hidden", canvasObject, {0, 0}, 100);
    GameObject& off = Element("Off", canvasObject, {0, 0}, 100);
    // Two ways to drop out of the hit test: here the whole object is inactive, while on the next
    // line only the image is off and the recorder stays enabled.
    hidden.SetActive(false);
    off.GetComponent<Image>()->SetEnabled(false);
    Pointer(PointerPhase::Down, {10, 10});
    Pointer(PointerPhase::Up, {10, 10});
    // Turning off the canvas takes all its elements out at once, so the last down adds nothing,
    // although Below itself is unchanged.
    canvas.SetEnabled(false);
    Pointer(PointerPhase::Down, {10, 10});
    EXPECT_THAT(journal, ElementsAre("Below down 10,10", "Below up 10,10", "Below click 10,10"));
}

TEST_F(PointerRoutingTest, APointerOnAPartGoesToTheNearestParentThatHandlesPointers) {
    GameObject& joystick = Element("Joystick", canvasObject, {0, 0}, 400);
    GameObject& body = Element("Body", joystick, {100, 100}, 100, false);
    // Handle covers 125 to 175 inside Body's 100 to 200, so 150,150 hits Handle. The search for a
    // handler then climbs past Body, which has none, to Joystick.
    Element("Handle", body, {125, 125}, 50, false);
    Pointer(PointerPhase::Down, {150, 150});
    Pointer(PointerPhase::Move, {170, 150});
    EXPECT_THAT(journal, ElementsAre("Joystick down 150,150", "Joystick drag 170,150"));
}

TEST_F(PointerRoutingTest, TwoTouchesAreRoutedApart) {
    Element("Left", canvasObject, {0, 0}, 100);
    Element("Right", canvasObject, {500, 0}, 100);
    // All four events wait in the same frame, so they must be handled in the order pushed, each
    // matched to its press by the pointer id and not by position.
    input.PushPointer(PointerPhase::Down, 1, {10, 10});
    input.PushPointer(PointerPhase::Down, 2, {510, 10});
    input.PushPointer(PointerPhase::Move, 2, {520, 20});
    input.PushPointer(PointerPhase::Up, 1, {10, 10});
    world.Step(0.02f);
    EXPECT_THAT(journal, ElementsAre("Left down 10,10", "Right down 510,10", "Right drag 520,20", "Left up 10,10",
                                     "Left click 10,10"));
    // The release has ended the press of pointer 1, while pointer 2 is still held and keeps its
    // target.
    EXPECT_EQ(ui.Pointers().PressTarget(1), nullptr);
    EXPECT_EQ(ui.Pointers().PressTarget(2)->GetName(), "Right");
}

TEST_F(PointerRoutingTest, AButtonClicksOnlyWhenReleasedOverItAndWhileInteractable) {
    // Built without a Recorder, so that the button is the only handler on the object.
    GameObject& object = Element("Watch", canvasObject, {0, 0}, 100, false);
    Button& button = object.AddComponent<Button>();
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });
    // Three presses, one click: the first moves from 50,50 to 60,60 but is released over the
    // button and counts, the second is released outside at 200,200, and the third comes while the
    // button isn't interactable.
    Pointer(PointerPhase::Down, {50, 50});
    Pointer(PointerPhase::Up, {60, 60});
    Pointer(PointerPhase::Down, {50, 50});
    Pointer(PointerPhase::Move, {200, 200});
    Pointer(PointerPhase::Up, {200, 200});
    button.SetInteractable(false);
    Pointer(PointerPhase::Down, {50, 50});
    Pointer(PointerPhase::Up, {50, 50});
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerRoutingTest, AHandlerDestroyedDuringADragGetsNothingMore) {
    GameObject& stick = Element("Stick", canvasObject, {0, 0}, 100);
    Pointer(PointerPhase::Down, {50, 50});
    // The press is still held here, so the router has a target that goes away. The reference to
    // the stick must not be used after this.
    world.Destroy(stick);
    world.Step(0.02f);
    Pointer(PointerPhase::Move, {60, 60});
    Pointer(PointerPhase::Up, {60, 60});
    EXPECT_THAT(journal, ElementsAre("Stick down 50,50"));
}

TEST_F(PointerRoutingTest, ADownWhosePreviousUpWasLostEndsThatPressFirst) {
    Element("Stick", canvasObject, {0, 0}, 100);
    Pointer(PointerPhase::Down, {50, 50});
    // The same pointer goes down again with no up between. The old press is closed at the new
    // position, and as 20,20 still lies on the stick, it even counts as a click before the new
    // down is sent.
    Pointer(PointerPhase::Down, {20, 20});
    EXPECT_THAT(journal, ElementsAre("Stick down 50,50", "Stick up 20,20", "Stick click 20,20", "Stick down 20,20"));
}

TEST_F(PointerRoutingTest, OverlayCanvasesLieAboveWorldSpaceOnesAndHigherSortingOrdersAboveLower) {
    GameObject& cameraObject = world.CreateGameObject("Camera");
    Camera& camera = cameraObject.AddComponent<Camera>();
    cameraObject.GetTransform().SetPosition({0, 0, -10});
    GameObject& worldObject = world.CreateGameObject("WorldCanvas");
    Canvas& worldCanvas = worldObject.AddComponent<Canvas>();
    worldCanvas.SetRenderMode(CanvasRenderMode::WorldSpace);
    worldCanvas.SetWorldCamera(&camera);
    // The canvas is centred on the camera's axis, so the pixel 400,300 in the middle of the screen
    // falls on it.
    worldCanvas.Rect().SetSizeDelta({20, 20});
    worldObject.GetTransform().SetPosition({0, 0, 0});
    worldObject.AddComponent<Image>();
    worldObject.AddComponent<Recorder>();

    Pointer(PointerPhase::Down, {400, 300}); // the world canvas fills the middle of the view
    Pointer(PointerPhase::Up, {400, 300});
    // Covers 350 to 450 by 250 to 350, the same pixel as the world canvas, so the second press
    // tells which kind of canvas comes first.
    Element("Overlay", canvasObject, {350, 250}, 100);
    Pointer(PointerPhase::Down, {400, 300});
    Pointer(PointerPhase::Up, {400, 300});

    GameObject& topObject = world.CreateGameObject("TopCanvas");
    // Order 5 must win over the first canvas, whose order was left alone. LowCanvas is made last
    // of all but has order -1, so creation order can't be what decides.
    topObject.AddComponent<Canvas>().SetSortingOrder(5);
    Element("Top", topObject, {350, 250}, 100);
    GameObject& lowObject = world.CreateGameObject("LowCanvas");
    lowObject.AddComponent<Canvas>().SetSortingOrder(-1);
    Element("Low", lowObject, {350, 250}, 100);
    Pointer(PointerPhase::Down, {400, 300});
    EXPECT_THAT(journal,
                ElementsAre("WorldCanvas down 400,300", "WorldCanvas up 400,300", "WorldCanvas click 400,300",
                            "Overlay down 400,300", "Overlay up 400,300", "Overlay click 400,300", "Top down 400,300"));
}

TEST_F(PointerRoutingTest, AWorldSpaceElementIsHitWhereTheCameraShowsIt) {
    GameObject& cameraObject = world.CreateGameObject("Camera");
    Camera& camera = cameraObject.AddComponent<Camera>();
    // At 90 degrees, half the view's height at depth 10 is 10 units, shown on 300 pixels, which
    // makes 30 pixels a unit. The sign, 2 units wide and high, then covers 520 to 580 by 270 to
    // 330.
    camera.SetFieldOfView(90);
    cameraObject.GetTransform().SetPosition({0, 0, -10});
    GameObject& worldObject = world.CreateGameObject("Sign");
    Canvas& sign = worldObject.AddComponent<Canvas>();
    sign.SetRenderMode(CanvasRenderMode::WorldSpace);
    sign.SetWorldCamera(&camera);
    sign.Rect().SetSizeDelta({2, 2});
    worldObject.AddComponent<Image>();
    worldObject.AddComponent<Recorder>();
    worldObject.GetTransform().SetPosition({5, 0, 0}); // 10 ahead, 5 to the right: x = 400 + 5/10 x 300 = 550

    // Raycast is asked directly and no world step comes between, so it has to work from the
    // transforms as they are now.
    ASSERT_NE(ui.Pointers().Raycast({550, 300}), nullptr);
    EXPECT_EQ(ui.Pointers().Raycast({550, 331}), nullptr) << "1 unit up at depth 10 is 30 pixels";
    // The middle of the view, where the sign would be seen if its position were ignored.
    EXPECT_EQ(ui.Pointers().Raycast({400, 300}), nullptr);
    cameraObject.GetTransform().SetEulerAngles({0, 180, 0}); // looking away
    EXPECT_EQ(ui.Pointers().Raycast({250, 300}), nullptr) << "nothing behind the camera is hit";
}

// A canvas and a touch area stretched over it (anchors 0..1), built as the scene
// loader builds them: inside a construction scope, so every component wakes
// after all of them exist, with the canvas's own rectangle in either order.
struct StretchedCase {
    int width;
    int height;
    // Screen pixels for each canvas unit: with 2, a screen of 800 x 600 is a canvas of 400 x 300
    // units.
    float scaleFactor;
    // Whether the canvas object gets its RectTransform before or after its Canvas; the layout must
    // come out the same.
    bool rectBeforeCanvas;
};

// Doesn't share the fixture above, since that one adds its canvas outside a construction scope and
// before the screen has its size.
class StretchedElementTest : public ::testing::TestWithParam<StretchedCase> {};

TEST_P(StretchedElementTest, APointerAnywhereOnTheScreenReachesAnElementStretchedOverTheCanvas) {
    const StretchedCase& param = GetParam();
    journal.clear();
    World world;
    world.CreateScene("Main");
    world.System<Screen>().SetSize(param.width, param.height);
    {
        World::ConstructionScope scope(world);
        GameObject& canvasObject = world.CreateGameObject("Canvas");
        if (param.rectBeforeCanvas) canvasObject.AddComponent<RectTransform>();
        canvasObject.AddComponent<Canvas>().SetScaleFactor(param.scaleFactor);
        if (!param.rectBeforeCanvas) canvasObject.AddComponent<RectTransform>();
        GameObject& area = world.CreateGameObject("Area", canvasObject.GetTransform());
        RectTransform& rect = area.AddComponent<RectTransform>();
        rect.SetAnchorMin({0, 0});
        rect.SetAnchorMax({1, 1});
        // With anchors at 0 and 1, a size delta of zero makes the area exactly as large as the
        // canvas.
        rect.SetSizeDelta({0, 0});
        area.AddComponent<Image>();
        area.AddComponent<Recorder>();
    }
    world.Step(0.02f);
    // One pixel inside the far edges, so that no test point lies on a border: 1279 and 719 on a
    // screen of 1280 x 720.
    const float right = static_cast<float>(param.width) - 1;
    const float top = static_cast<float>(param.height) - 1;
    // The four corners and the centre, since a wrong scale or offset could leave the centre
    // covered while it loses a corner.
    for (Vec2 point : {Vec2(1, 1), Vec2(right, 1), Vec2(1, top), Vec2(right, top), Vec2(right / 2, top / 2)}) {
        // Cleared for each point, so the count of 3 stands for one down, one up and one click of
        // this press alone.
        journal.clear();
        world.System<Input>().PushPointer(PointerPhase::Down, 0, point);
        world.System<Input>().PushPointer(PointerPhase::Up, 0, point);
        world.Step(0.02f);
        EXPECT_EQ(journal.size(), 3u) << "a press at " << point.x << "," << point.y << " on a " << param.width << " x "
                                      << param.height << " screen, scale " << param.scaleFactor;
    }
}

// The scales go both ways: 0.5 on 1920 x 1080 gives a canvas of 3840 x 2160 units, larger than the
// screen, and 2 on 800 x 600 a smaller one. Each order of components occurs with more than one
// size.
INSTANTIATE_TEST_SUITE_P(ScreensAndScales, StretchedElementTest,
                         ::testing::Values(StretchedCase{1280, 720, 1, false}, StretchedCase{1280, 720, 1, true},
                                           StretchedCase{800, 600, 2, false}, StretchedCase{1920, 1080, 0.5f, true},
                                           StretchedCase{720, 1280, 1.5f, false}));

} // namespace

TEST_F(PointerRoutingTest, CancellingPressesGivesEachTargetItsUpAndLaterMovesGoNowhere) {
    Element("Stick", canvasObject, {0, 0}, 100);
    Element("Button", canvasObject, {300, 300}, 100);
    Pointer(PointerPhase::Down, {50, 50}, 1);
    Pointer(PointerPhase::Move, {60, 50}, 1);
    Pointer(PointerPhase::Down, {350, 350}, 2);
    // Each target gets its up at the pointer's last known place, 60,50 and 350,350. Neither gets a
    // click, though both pointers are still over their elements.
    ui.Pointers().CancelPresses();
    EXPECT_EQ(ui.Pointers().PressTarget(1), nullptr);
    // Pointer 1 has no press any more, so this move and the up after it must not reach Stick, even
    // though they lie on it.
    Pointer(PointerPhase::Move, {70, 50}, 1);
    Pointer(PointerPhase::Up, {70, 50}, 1);
    Pointer(PointerPhase::Up, {350, 350}, 2); // over the button, yet no click: its press was cancelled
    EXPECT_THAT(journal, ElementsAre("Stick down 50,50", "Stick drag 60,50", "Button down 350,350", "Stick up 60,50",
                                     "Button up 350,350"));
}
