/*
 * Reads an RGBA bitmap back as numbers a test can judge. Both box counts run through one loop,
 * which hands each PixelAt result to LooksLike, so a change to the colour rule shifts every count.
 */
#include "tests/engine/graphics/PictureChecks.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace TestSupport {

Engine::Vec3 PixelAt(const Engine::Bitmap& image, int x, int y) {
    // Widened before multiplying, so a large picture can't overflow int. x and y must lie inside
    // the picture.
    const std::uint8_t* p = image.rgba.data() + (static_cast<std::size_t>(y) * image.width + x) * 4;
    return Engine::Vec3(p[0], p[1], p[2]) / 255.0f;
}

double LuminanceVariance(const Engine::Bitmap& image) {
    std::size_t count = static_cast<std::size_t>(image.width) * image.height;
    if (count == 0) return 0;
    double sum = 0, squares = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* p = image.rgba.data() + i * 4;
        double luminance = (0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2]) / 255.0;
        sum += luminance;
        squares += luminance * luminance;
    }
    double mean = sum / static_cast<double>(count);
    // Mean square less squared mean: half black, half white gives 0.5 - 0.25 = 0.25.
    return squares / static_cast<double>(count) - mean * mean;
}

bool LooksLike(const Engine::Vec3& pixel, const Engine::Color& color) {
    Engine::Vec3 target(color.r, color.g, color.b);
    // The floor keeps a black pixel from dividing by zero.
    Engine::Vec3 a = pixel / std::max(glm::length(pixel), 1e-4f);
    Engine::Vec3 b = target / glm::length(target);
    // Cosine of about 14 degrees between the two colour directions.
    return glm::dot(a, b) > 0.97f;
}

int PixelsLikeNearCentre(const Engine::Bitmap& image, const Engine::Color& color, int halfWidth, int halfHeight) {
    return PixelsLikeAround(image, color, image.width / 2, image.height / 2, halfWidth, halfHeight);
}

int PixelsLikeAround(const Engine::Bitmap& image, const Engine::Color& color, int cx, int cy, int halfWidth,
                     int halfHeight) {
    int count = 0;
    // Both ends count: half-sizes 2 and 1 cover 5 x 3 pixels, less at the borders.
    for (int y = std::max(0, cy - halfHeight); y <= std::min(image.height - 1, cy + halfHeight); ++y)
        for (int x = std::max(0, cx - halfWidth); x <= std::min(image.width - 1, cx + halfWidth); ++x)
            count += LooksLike(PixelAt(image, x, y), color);
    return count;
}

} // namespace TestSupport
