#pragma once
// Shared by the drawing tests: the system's DejaVu Sans, baked once per test
// run, and canvas elements placed by their lower left corner.
#include "engine/core/World.hpp"
#include "engine/graphics/FontAtlas.hpp"
#include "engine/ui/RectTransform.hpp"

#include <optional>
#include <string>

namespace TestSupport {

// The default font, or nullptr when it is missing or cannot be read (`error` says why).
inline const Engine::FontAtlas* TestFont(std::string* error = nullptr) {
    static std::string failure;
    static const std::optional<Engine::FontAtlas> font = [] {
        auto path = Engine::FontAtlas::FindDefaultFont();
        if (!path) {
            failure = "DejaVu Sans is missing (fonts-dejavu-core)";
            return std::optional<Engine::FontAtlas>();
        }
        return Engine::FontAtlas::Load(*path, failure);
    }();
    if (error) *error = failure;
    return font ? &*font : nullptr;
}

// An element of `size` canvas units whose lower left corner sits `corner` units from the parent's lower left.
inline Engine::GameObject& CanvasElement(Engine::World& world, Engine::GameObject& parent, Engine::Vec2 corner,
                                         Engine::Vec2 size, const char* name = "Element") {
    Engine::GameObject& object = world.CreateGameObject(name, parent.GetTransform());
    auto& rect = object.AddComponent<Engine::RectTransform>();
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({0, 0});
    rect.SetPivot({0, 0});
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(corner);
    return object;
}

} // namespace TestSupport
