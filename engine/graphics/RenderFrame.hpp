#pragma once
// Everything one frame draws, as plain data: the camera, the light, the mesh
// instances by kind and the quads of the world (shadows, puffs, text) and of
// the screen overlay (images and labels). Filled after the world's frame by
// SceneCollector and FramePainter, drawn by the renderer. Clear keeps the
// buffers, so a warmed-up frame allocates nothing.
#include "engine/graphics/CameraView.hpp"
#include "engine/graphics/MeshKind.hpp"
#include "engine/math/Color.hpp"
#include "engine/math/MathUtil.hpp"

#include <array>
#include <vector>

namespace Engine {

struct LightSetup {
    Vec3 direction{0.35f, -0.8f, 0.45f}; // the way the light travels, unit length
    Color color{1, 0.96f, 0.88f, 1};
    float intensity = 1;
    Color ambient{0.42f, 0.45f, 0.52f, 1};
};

// One drawn mesh; packed as the renderer uploads it.
struct MeshInstance {
    Mat4 meshToWorld;
    glm::mat3 normalToWorld; // inverse transpose of meshToWorld's upper 3 x 3
    Color color;
};

// How a world quad is shaded.
enum class WorldQuadShape : std::uint8_t { Glyph, SoftDisc };

struct WorldVertex {
    Vec3 position;
    Vec2 uv; // atlas coordinates for glyphs, 0..1 across the quad otherwise
    Color color;
    float shape; // a WorldQuadShape
};

// The shape of a screen quad: a filled rectangle, a disc, a ring or a glyph of the font.
enum class UiShape : std::uint8_t { Rect, Circle, Ring, Glyph };

struct OverlayVertex {
    Vec2 position; // screen pixels, origin bottom-left
    Vec2 uv;       // atlas coordinates for glyphs, 0..1 across the whole shape otherwise
    Color color;
    Vec2 shape;    // x: a UiShape; y: inner radius of a ring, as a fraction of its radius
    Vec4 radial;   // x: fill amount (1 when not filled radially), y: start angle in turns, z: +1 anticlockwise, -1 clockwise
};

struct RenderFrame {
    CameraView camera;
    Vec2 viewportSize{1280, 720}; // pixels
    Color background{0.55f, 0.72f, 0.86f, 1};
    LightSetup light;
    std::array<std::vector<MeshInstance>, kMeshKindCount> meshes; // by MeshKind
    std::vector<WorldVertex> worldQuads;     // four corners per quad, drawn after the meshes in order
    std::vector<OverlayVertex> overlayQuads; // four corners per quad, drawn last in order

    std::vector<MeshInstance>& Meshes(MeshKind kind) { return meshes[static_cast<std::size_t>(kind)]; }
    const std::vector<MeshInstance>& Meshes(MeshKind kind) const { return meshes[static_cast<std::size_t>(kind)]; }
    std::size_t MeshCount() const;
    // Empties the lists and keeps their memory.
    void Clear();
};

} // namespace Engine
