#pragma once
// Everything one frame draws, as plain data: the camera, the light, the mesh
// instances by kind (the opaque ones, and the translucent ones drawn over
// everything of the world, as faded scenery is), and quads: those of the
// world (shadows, puffs, world text, world-space canvases), blended over the
// meshes, and those of the screen overlay (canvases over the screen), drawn
// last. Quads are drawn in
// the order they were added. Clear keeps the buffers, so a warmed-up frame
// allocates nothing.
#include "engine/graphics/CameraView.hpp"
#include "engine/graphics/MeshKind.hpp"
#include "engine/math/Color.hpp"
#include "engine/math/MathUtil.hpp"

#include <array>
#include <cstdint>
#include <vector>

namespace Engine {

struct LightSetup {
    Vec3 direction{0.35f, -0.8f, 0.45f}; // the way the light travels, unit length
    Color color{1, 0.96f, 0.88f, 1};
    float intensity = 1;
    Color ambient{0.42f, 0.45f, 0.52f, 1};
};

// One drawn mesh; packed as the renderer uploads it. Made in place, field by
// field: the browser build copies a whole one through a call to memcpy.
struct MeshInstance {
    MeshInstance(const Mat4& meshToWorld, const glm::mat3& normalToWorld, const Color& color)
        : meshToWorld(meshToWorld), normalToWorld(normalToWorld), color(color) {}

    Mat4 meshToWorld;
    glm::mat3 normalToWorld; // inverse transpose of meshToWorld's upper 3 x 3
    Color color;
};

// How a quad is shaded: a filled rectangle, a disc, a ring, a glyph of the
// font, or a soft-edged disc (shadows and puffs).
enum class QuadShape : std::uint8_t { Rect, Circle, Ring, Glyph, SoftDisc };

struct QuadVertex {
    Vec3 position; // world units, or screen pixels (origin bottom left, z = 0) in the overlay
    Vec2 uv;       // atlas coordinates for glyphs, 0..1 across the whole shape otherwise
    Color color;
    Vec2 shape;       // x: a QuadShape; y: inner radius of a ring, as a fraction of its radius
    float radialFill; // the part shown, clockwise from the top (1: all of it)
};

struct RenderFrame {
    CameraView camera;
    bool hasCamera = false;       // without one only the overlay is drawn
    Vec2 viewportSize{1280, 720}; // pixels
    Color background{0.55f, 0.72f, 0.86f, 1};
    LightSetup light;
    std::array<std::vector<MeshInstance>, kMeshKindCount> meshes;            // by MeshKind
    std::array<std::vector<MeshInstance>, kMeshKindCount> translucentMeshes; // alpha below 1, by MeshKind
    std::vector<QuadVertex> worldQuads;                                      // four corners per quad
    std::vector<QuadVertex> overlayQuads;                                    // four corners per quad

    std::vector<MeshInstance>& Meshes(MeshKind kind) { return meshes[static_cast<std::size_t>(kind)]; }
    const std::vector<MeshInstance>& Meshes(MeshKind kind) const { return meshes[static_cast<std::size_t>(kind)]; }
    std::vector<MeshInstance>& TranslucentMeshes(MeshKind kind) {
        return translucentMeshes[static_cast<std::size_t>(kind)];
    }
    const std::vector<MeshInstance>& TranslucentMeshes(MeshKind kind) const {
        return translucentMeshes[static_cast<std::size_t>(kind)];
    }
    // Opaque and translucent.
    std::size_t MeshCount() const;
    // Empties the lists and keeps their memory.
    void Clear();
};

} // namespace Engine
