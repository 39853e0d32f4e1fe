#include "engine/ui/UISystem.hpp"

#include "engine/core/World.hpp"
#include "engine/platform/Input.hpp"
#include "engine/platform/Screen.hpp"
#include "engine/ui/Canvas.hpp"

#include <algorithm>

namespace Engine {

// Input first: its input point must apply the raw events before this one routes them.
// The screen's systems live as long as the world, so the listener is never left behind.
UISystem::UISystem(World& world) : WorldSystem(world), router_(*this) {
    // Room for a busy level's labels (every enemy carries a canvas) and the
    // holes that leaving ones leave, so that a wave larger than any before allocates nothing.
    constexpr std::size_t kKept = 512;
    canvases_.Reserve(kKept);
    textMeshes_.Reserve(kKept);
    world.System<Input>();
    world.System<Screen>().Resized.AddListener(
        [this](int, int) { canvases_.ForEach([](Canvas& canvas) { canvas.Refresh(); }); });
}

void UISystem::OnInput() {
    for (const PointerEvent& event : GetWorld().System<Input>().PointerEvents()) router_.Route(event);
}

} // namespace Engine
