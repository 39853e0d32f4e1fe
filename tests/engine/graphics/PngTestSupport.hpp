#pragma once
// Reading back the PNG files the drawing writes.
#include "engine/graphics/Bitmap.hpp"

#include <span>

namespace TestSupport {

// The picture in a PNG file; an empty bitmap when the bytes are not one.
Engine::Bitmap DecodePng(std::span<const std::uint8_t> png);

} // namespace TestSupport
