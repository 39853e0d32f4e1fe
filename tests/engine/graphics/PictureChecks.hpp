#pragma once
// Questions a test asks of a drawn picture: is anything there, and which
// colour sits where.
#include "engine/graphics/Bitmap.hpp"
#include "engine/math/Color.hpp"
#include "engine/math/MathUtil.hpp"

namespace TestSupport {

// The pixel at (x, y), counted from the top left, as 0..1 channels.
Engine::Vec3 PixelAt(const Engine::Bitmap& image, int x, int y);

// How much the picture's brightness varies; a blank picture gives 0.
double LuminanceVariance(const Engine::Bitmap& image);

// Whether a pixel has the hue family of a colour (which channel leads, and by
// how much), whatever the light made of its brightness.
bool LooksLike(const Engine::Vec3& pixel, const Engine::Color& color);

// How many pixels of the box of half-size `halfWidth` x `halfHeight` around
// the picture's centre look like `color`.
int PixelsLikeNearCentre(const Engine::Bitmap& image, const Engine::Color& color, int halfWidth, int halfHeight);
// The same for the box around the pixel (x, y), counted from the top left.
int PixelsLikeAround(const Engine::Bitmap& image, const Engine::Color& color, int x, int y, int halfWidth,
                     int halfHeight);

} // namespace TestSupport
