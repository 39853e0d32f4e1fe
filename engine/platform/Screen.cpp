/*
 * Clamps each requested size to at least 1 x 1 and tells listeners only when the result differs.
 */
#include "engine/platform/Screen.hpp"

#include <algorithm>

namespace Engine {

void Screen::SetSize(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    Resized.Invoke(width_, height_);
}

} // namespace Engine
