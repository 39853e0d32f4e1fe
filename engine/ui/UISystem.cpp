#include "engine/ui/UISystem.hpp"

#include "engine/core/World.hpp"
#include "engine/platform/Input.hpp"
#include "engine/ui/Canvas.hpp"

#include <algorithm>

namespace Engine {

// Input first: its input point must apply the raw events before this one routes them.
UISystem::UISystem(World& world) : WorldSystem(world), router_(*this) { world.System<Input>(); }

void UISystem::SetScreenSize(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    canvases_.ForEach([](Canvas& canvas) { canvas.Refresh(); });
}

void UISystem::OnInput() {
    for (const PointerEvent& event : GetWorld().System<Input>().PointerEvents()) router_.Route(event);
}

} // namespace Engine
