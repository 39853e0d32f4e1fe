/*
 * Checks the lists of cameras, canvases and text meshes that UISystem keeps for drawing as objects
 * are switched off or destroyed, and the lower limit on the screen size.
 */
#include "engine/ui/UISystem.hpp"

#include "engine/core/World.hpp"
#include "engine/ui/Camera.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/TextMesh.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Engine;

namespace {

TEST(UISystem, TheDrawingSeesExactlyTheEnabledCamerasCanvasesAndTextMeshes) {
    World world;
    world.CreateScene("Main");
    UISystem& ui = world.System<UISystem>();
    GameObject& a = world.CreateGameObject("A");
    GameObject& b = world.CreateGameObject("B");
    Camera& camera = a.AddComponent<Camera>();
    Canvas& canvas = a.AddComponent<Canvas>();
    TextMesh& first = a.AddComponent<TextMesh>();
    TextMesh& second = b.AddComponent<TextMesh>();
    EXPECT_THAT(ui.Cameras(), ::testing::ElementsAre(&camera));
    EXPECT_THAT(ui.Canvases(), ::testing::ElementsAre(&canvas));
    // ElementsAre also compares order, so the meshes must come in the order they were added.
    EXPECT_THAT(ui.TextMeshes(), ::testing::ElementsAre(&first, &second));
    // Switching off the object takes its three components out of the lists at once, with no step
    // between.
    a.SetActive(false);
    EXPECT_TRUE(ui.Cameras().empty());
    EXPECT_TRUE(ui.Canvases().empty());
    EXPECT_THAT(ui.TextMeshes(), ::testing::ElementsAre(&second));
    world.Destroy(b);
    // The destroyed object's mesh is checked only after a step.
    world.Step(0.02f);
    EXPECT_TRUE(ui.TextMeshes().empty());
}

TEST(UISystem, AScreenHasAtLeastOnePixelEachWay) {
    World world;
    UISystem& ui = world.System<UISystem>();
    ui.SetScreenSize(0, -5); // a minimised window
    EXPECT_EQ(ui.ScreenWidth(), 1);
    EXPECT_EQ(ui.ScreenHeight(), 1);
}

} // namespace
