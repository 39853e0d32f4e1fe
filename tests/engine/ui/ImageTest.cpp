/*
 * Sets an image's fill amount to ordinary, out-of-range and non-finite values and checks that what
 * is read back stays within 0 and 1.
 */
#include "engine/ui/Image.hpp"

#include "engine/core/World.hpp"

#include <gtest/gtest.h>

#include <limits>

using namespace Engine;

namespace {

TEST(Image, FillAmountsAreKeptWithinZeroAndOne) {
    World world;
    world.CreateScene("Main");
    Image& ring = world.CreateGameObject("Ring").AddComponent<Image>();
    EXPECT_FLOAT_EQ(ring.FillAmount(), 1) << "full by default";
    // NaN compares false with both bounds, so a plain clamp would let it through; here it must
    // read back as 0.
    const std::pair<float, float> cases[] = {{0.25f, 0.25f},
                                             {0, 0},
                                             {1, 1},
                                             {1.0001f, 1},
                                             {-0.3f, 0},
                                             {7, 1},
                                             {std::numeric_limits<float>::infinity(), 1},
                                             {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (auto [set, read] : cases) {
        ring.SetFillAmount(set);
        EXPECT_FLOAT_EQ(ring.FillAmount(), read) << "set " << set;
    }
}

} // namespace
