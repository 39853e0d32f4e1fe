#pragma once
// The user interface of a world: the screen's pixel size, the enabled cameras
// and canvases, and the routing of pointer input. At the input point of every
// frame (World.hpp, step 3), after the Input system applied the raw events,
// it routes this frame's pointer events to the elements (PointerRouter.hpp).
#include "engine/core/ComponentList.hpp"
#include "engine/core/WorldSystem.hpp"
#include "engine/ui/PointerRouter.hpp"

#include <vector>

namespace Engine {

class Camera;
class Canvas;
class TextMesh;

class UISystem : public WorldSystem {
public:
    explicit UISystem(World& world);

    // The screen (window or phone display) in pixels; the app keeps it current.
    void SetScreenSize(int width, int height);
    int ScreenWidth() const { return width_; }
    int ScreenHeight() const { return height_; }

    void Add(Camera& camera) { cameras_.Add(camera); }
    void Remove(Camera& camera) { cameras_.Remove(camera); }
    void Add(Canvas& canvas) { canvases_.Add(canvas); }
    void Remove(Canvas& canvas) { canvases_.Remove(canvas); }
    void Add(TextMesh& text) { textMeshes_.Add(text); }
    void Remove(TextMesh& text) { textMeshes_.Remove(text); }
    // Enabled cameras, canvases and text meshes in the order they were enabled (for drawing and routing).
    const std::vector<Camera*>& Cameras() const { return cameras_.Items(); }
    const std::vector<Canvas*>& Canvases() const { return canvases_.Items(); }
    const std::vector<TextMesh*>& TextMeshes() const { return textMeshes_.Items(); }

    PointerRouter& Pointers() { return router_; }

    void OnInput() override;

private:
    int width_ = 1280;
    int height_ = 720;
    ComponentList<Camera> cameras_;
    ComponentList<Canvas> canvases_;
    ComponentList<TextMesh> textMeshes_;
    PointerRouter router_;
};

} // namespace Engine
