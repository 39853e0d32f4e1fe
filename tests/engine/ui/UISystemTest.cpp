/*
 * Checks that the lists of canvases and text meshes kept by UISystem hold just the enabled ones,
 * as objects are deactivated and destroyed.
 */
#include "engine/ui/UISystem.hpp"

#include "engine/core/World.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/TextMesh.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Engine;

namespace {

TEST(UISystem, TheDrawingSeesExactlyTheEnabledCanvasesAndTextMeshes) {
    World world;
    world.CreateScene("Main");
    UISystem& ui = world.System<UISystem>();
    GameObject& a = world.CreateGameObject("A");
    GameObject& b = world.CreateGameObject("B");
    Canvas& canvas = a.AddComponent<Canvas>();
    TextMesh& first = a.AddComponent<TextMesh>();
    TextMesh& second = b.AddComponent<TextMesh>();
    EXPECT_THAT(ui.Canvases(), ::testing::ElementsAre(&canvas));
    EXPECT_THAT(ui.TextMeshes(), ::testing::ElementsAre(&first, &second));
    // A carries the canvas and the first text mesh, so one call must empty one list and shorten
    // the other.
    a.SetActive(false);
    EXPECT_TRUE(ui.Canvases().empty());
    EXPECT_THAT(ui.TextMeshes(), ::testing::ElementsAre(&second));
    world.Destroy(b);
    // The list is read only after a step, by which time the destroyed object must have left it.
    world.Step(0.02f);
    EXPECT_TRUE(ui.TextMeshes().empty());
}

} // namespace
