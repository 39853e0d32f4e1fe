#pragma once
// The font the screen's text is drawn with (DejaVu Sans); without it the
// game runs and the log says why no text shows.
#include "engine/graphics/FontAtlas.hpp"

#include <optional>

namespace App {
std::optional<Engine::FontAtlas> LoadDefaultFont();
} // namespace App
