#pragma once
// Where the camp's follow camera shows a point near the hero: the camera's
// offset, tilt and fields of view (framed for the picture's shape) are read
// from the camp scene and projected with the engine's own camera, so the
// picture tests follow a retuned camera.
#include "engine/math/MathUtil.hpp"

#include <optional>

namespace TestSupport {

// The pixel, counted from the top left of a `width` x `height` picture, of
// the point `aboveHero` metres above the hero's feet; none when the scene has
// no follow camera.
std::optional<Engine::Vec2> HeroPointOnScreen(int width, int height, float aboveHero);

} // namespace TestSupport
