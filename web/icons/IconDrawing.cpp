#include "web/icons/IconDrawing.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace WebIcons {

namespace {

using Colour = std::array<float, 3>;

constexpr Colour kCampGreen{0.176f, 0.290f, 0.169f}; // the page's background and splash colour
constexpr Colour kFir{0.310f, 0.541f, 0.235f};
constexpr Colour kTrunk{0.478f, 0.322f, 0.188f};
constexpr Colour kGold{0.906f, 0.706f, 0.227f};
constexpr Colour kGoldRim{0.690f, 0.490f, 0.078f};

// Points in a unit square (0..1, y down), as the drawing is laid out.
struct Point {
    float x, y;
};

bool InTriangle(Point p, Point a, Point b, Point c) {
    auto side = [](Point p, Point a, Point b) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); };
    const float ab = side(p, a, b), bc = side(p, b, c), ca = side(p, c, a);
    return (ab >= 0 && bc >= 0 && ca >= 0) || (ab <= 0 && bc <= 0 && ca <= 0);
}

// The colour of the drawing at a point, or the background.
Colour ColourAt(Point p) {
    const float coin = std::hypot(p.x - 0.742f, p.y - 0.258f);
    if (coin < 0.09f) return coin > 0.047f && coin < 0.062f ? kGoldRim : kGold;
    // Two tiers of the fir, then its trunk.
    if (InTriangle(p, {0.5f, 0.137f}, {0.723f, 0.488f}, {0.277f, 0.488f})) return kFir;
    if (InTriangle(p, {0.5f, 0.34f}, {0.801f, 0.742f}, {0.199f, 0.742f})) return kFir;
    if (p.x > 0.461f && p.x < 0.539f && p.y >= 0.742f && p.y < 0.863f) return kTrunk;
    return kCampGreen;
}

} // namespace

Picture PaintIcon(int size, bool maskable) {
    Picture picture;
    picture.size = std::max(size, 1);
    picture.rgba.resize(static_cast<std::size_t>(picture.size) * picture.size * 4);
    // The maskable icon draws the picture smaller, inside the launcher's safe circle.
    const float scale = maskable ? 0.8f : 1.0f;
    constexpr int kSamples = 4; // per side, so that edges are smooth
    for (int y = 0; y < picture.size; ++y)
        for (int x = 0; x < picture.size; ++x) {
            Colour sum{0, 0, 0};
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    Point p{(static_cast<float>(x) + (sx + 0.5f) / kSamples) / static_cast<float>(picture.size),
                            (static_cast<float>(y) + (sy + 0.5f) / kSamples) / static_cast<float>(picture.size)};
                    p = {0.5f + (p.x - 0.5f) / scale, 0.5f + (p.y - 0.5f) / scale};
                    const Colour c = ColourAt(p);
                    for (int i = 0; i < 3; ++i) sum[i] += c[i];
                }
            std::uint8_t* pixel = &picture.rgba[(static_cast<std::size_t>(y) * picture.size + x) * 4];
            for (int i = 0; i < 3; ++i)
                pixel[i] = static_cast<std::uint8_t>(std::lround(sum[i] / (kSamples * kSamples) * 255.0f));
            pixel[3] = 255;
        }
    return picture;
}

} // namespace WebIcons
