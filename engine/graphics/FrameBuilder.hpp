#pragma once
// Builds the frame of a world after its frame ran: the main camera's view,
// the meshes, light, shadows and puffs (SceneCollector), then the user
// interface (InterfaceCollector). The UI system's screen size should be the
// viewport's, so that the camera's aspect matches what is drawn.
#include "engine/graphics/FramePainter.hpp"
#include "engine/graphics/InterfaceCollector.hpp"
#include "engine/graphics/RenderFrame.hpp"
#include "engine/graphics/SceneCollector.hpp"

namespace Engine {

class World;

class FrameBuilder {
public:
    // Without a font, text is left out.
    explicit FrameBuilder(const FontAtlas* font) : painter_(frame_, font) {}
    FrameBuilder(const FrameBuilder&) = delete;
    FrameBuilder& operator=(const FrameBuilder&) = delete;

    const RenderFrame& Build(World& world, Vec2 viewportSize);
    const RenderFrame& Frame() const { return frame_; }
    // Draws on top of the frame last built (a caller's overlay, such as a frame-time display).
    FramePainter& Overlay() { return painter_; }

private:
    RenderFrame frame_;
    FramePainter painter_;
    SceneCollector scene_;
    InterfaceCollector interface_;
};

} // namespace Engine
