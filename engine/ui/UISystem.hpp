#pragma once
// The user interface of a world: the enabled canvases and text meshes, and
// the routing of pointer input; the screen's size is the Screen's. At the input point of every
// frame (World.hpp, step 3), after the Input system applied the raw events,
// it routes this frame's pointer events to the elements (PointerRouter.hpp).
#include "engine/core/ComponentList.hpp"
#include "engine/core/WorldSystem.hpp"
#include "engine/ui/PointerRouter.hpp"

#include <vector>

namespace Engine {

class Canvas;
class TextMesh;

class UISystem : public WorldSystem {
public:
    explicit UISystem(World& world);

    void Add(Canvas& canvas) { canvases_.Add(canvas); }
    void Remove(Canvas& canvas) { canvases_.Remove(canvas); }
    void Add(TextMesh& text) { textMeshes_.Add(text); }
    void Remove(TextMesh& text) { textMeshes_.Remove(text); }
    // Enabled canvases and text meshes in the order they were enabled (for drawing and routing).
    const std::vector<Canvas*>& Canvases() const { return canvases_.Items(); }
    const std::vector<TextMesh*>& TextMeshes() const { return textMeshes_.Items(); }

    PointerRouter& Pointers() { return router_; }

    void OnInput() override;

private:
    ComponentList<Canvas> canvases_;
    ComponentList<TextMesh> textMeshes_;
    PointerRouter router_;
};

} // namespace Engine
