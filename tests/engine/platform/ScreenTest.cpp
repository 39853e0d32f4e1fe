/*
 * Checks that the screen clamps its size to at least one pixel each way and tells its listeners a
 * size only when it differs from the one held.
 */
#include "engine/platform/Screen.hpp"

#include "engine/core/World.hpp"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace Engine;

namespace {

TEST(Screen, HasAtLeastOnePixelEachWayAndTellsEachChangeOnce) {
    World world;
    Screen& screen = world.System<Screen>();
    std::vector<std::pair<int, int>> heard;
    screen.Resized.AddListener([&](int width, int height) { heard.emplace_back(width, height); });
    screen.SetSize(0, -5); // a minimised window
    EXPECT_EQ(screen.Width(), 1);
    EXPECT_EQ(screen.Height(), 1);
    // The clamped size is already 1 by 1, so this call must add no entry to heard.
    screen.SetSize(1, 1);
    screen.SetSize(720, 1280);
    EXPECT_EQ(heard, (std::vector<std::pair<int, int>>{{1, 1}, {720, 1280}}));
}

} // namespace
