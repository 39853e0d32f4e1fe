/*
 * Rebuilds one frame in place, so a reference from Build shows the next frame too.
 */
#include "engine/graphics/FrameBuilder.hpp"

#include "engine/camera/Camera.hpp"

namespace Engine {

const RenderFrame& FrameBuilder::Build(World& world, Vec2 viewportSize) {
    frame_.Clear();
    frame_.viewportSize = viewportSize;
    const Camera* camera = Camera::Main(world);
    frame_.hasCamera = camera != nullptr;
    frame_.camera = camera ? CameraView::Of(*camera) : CameraView{};
    // Needs frame_.camera set first: the painter's Puff reads it.
    scene_.Collect(world, frame_, painter_);
    interface_.Collect(world, frame_.camera, painter_);
    return frame_;
}

} // namespace Engine
