/*
 * Counts and empties the lists of a frame.
 */
#include "engine/graphics/RenderFrame.hpp"

namespace Engine {

std::size_t RenderFrame::MeshCount() const {
    std::size_t count = 0;
    for (const auto& list : meshes) count += list.size();
    for (const auto& list : translucentMeshes) count += list.size();
    return count;
}

// Camera, light, viewport and background keep their last values; only the lists are emptied.
void RenderFrame::Clear() {
    for (auto& list : meshes) list.clear();
    for (auto& list : translucentMeshes) list.clear();
    worldQuads.clear();
    overlayQuads.clear();
}

} // namespace Engine
