/*
 * Finds and loads the font for the screen's text; when none is found or loading fails, it logs a
 * warning and returns an empty result instead of stopping the game.
 */
#include "app/DefaultFont.hpp"

#include "engine/base/Log.hpp"

namespace App {

std::optional<Engine::FontAtlas> LoadDefaultFont() {
    auto path = Engine::FontAtlas::FindDefaultFont();
    if (!path) {
        Engine::Log::Warning("no DejaVu Sans font found (install fonts-dejavu-core); text is not drawn");
        return std::nullopt;
    }
    std::string error;
    auto font = Engine::FontAtlas::Load(*path, error);
    if (!font) Engine::Log::Warning("font " + path->string() + ": " + error + "; text is not drawn");
    return font;
}

} // namespace App
