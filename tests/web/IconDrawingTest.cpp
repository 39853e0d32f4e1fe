// The page's icon drawing: square, opaque, the fir and the coin where they
// belong, and in the maskable icon nothing but background outside the
// circle a launcher may cut it to.
#include "web/icons/IconDrawing.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>

namespace {

using Pixel = std::array<int, 3>;

Pixel At(const WebIcons::Picture& picture, float x, float y) {
    const int px = static_cast<int>(x * static_cast<float>(picture.size));
    const int py = static_cast<int>(y * static_cast<float>(picture.size));
    const std::uint8_t* p = &picture.rgba[(static_cast<std::size_t>(py) * picture.size + px) * 4];
    return {p[0], p[1], p[2]};
}

constexpr Pixel kBackground{45, 74, 43}; // #2d4a2b, the manifest's background colour

} // namespace

TEST(IconDrawing, EverySizeIsSquareOpaqueAndShowsTheFirAndTheCoinOnTheCampsGreen) {
    for (int size : {192, 512}) {
        for (bool maskable : {false, true}) {
            SCOPED_TRACE(std::to_string(size) + (maskable ? " maskable" : ""));
            const WebIcons::Picture picture = WebIcons::PaintIcon(size, maskable);
            ASSERT_EQ(picture.size, size);
            ASSERT_EQ(picture.rgba.size(), static_cast<std::size_t>(size) * size * 4);
            for (std::size_t i = 3; i < picture.rgba.size(); i += 4) ASSERT_EQ(picture.rgba[i], 255);
            EXPECT_EQ(At(picture, 0.02f, 0.02f), kBackground);
            const Pixel fir = At(picture, 0.5f, 0.55f);
            EXPECT_GT(fir[1], fir[0] + 40) << "no green fir in the middle";
            // The coin's gold, up right (nearer the middle in the maskable icon).
            const float shift = maskable ? 0.8f : 1.0f;
            const Pixel coin = At(picture, 0.5f + 0.242f * shift, 0.5f - 0.242f * shift);
            EXPECT_GT(coin[0], 200) << "no gold coin";
            EXPECT_GT(coin[0], coin[2] + 100);
        }
    }
}

// Pixels of the drawing (not background) outside the middle circle of radius 0.4.
int DrawnOutsideSafeCircle(const WebIcons::Picture& picture) {
    int outside = 0;
    const auto size = static_cast<float>(picture.size);
    for (int y = 0; y < picture.size; ++y)
        for (int x = 0; x < picture.size; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f) / size - 0.5f;
            const float dy = (static_cast<float>(y) + 0.5f) / size - 0.5f;
            if (std::hypot(dx, dy) <= 0.4f) continue;
            const std::uint8_t* p = &picture.rgba[(static_cast<std::size_t>(y) * picture.size + x) * 4];
            outside += Pixel{p[0], p[1], p[2]} != kBackground ? 1 : 0;
        }
    return outside;
}

TEST(IconDrawing, TheMaskableIconKeepsItsDrawingInsideTheLaunchersSafeCircle) {
    EXPECT_EQ(DrawnOutsideSafeCircle(WebIcons::PaintIcon(512, true)), 0);
    // The plain icon uses its whole square: its coin reaches beyond that circle.
    EXPECT_GT(DrawnOutsideSafeCircle(WebIcons::PaintIcon(512, false)), 100);
}
