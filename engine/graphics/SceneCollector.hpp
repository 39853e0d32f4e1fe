#pragma once
// Gathers the world's solid things into a frame: every enabled mesh renderer
// of an object active in the hierarchy whose world box the camera may see, as
// an instance of its mesh kind (among the translucent ones when its drawn
// alpha is below 1; left out at 0; the opaque ones nearest first within each
// kind), the
// main light (or a default sun when the world has none), the round shadows of
// the renderers that cast one and the particles of playing effects as puffs.
// Run it after the world's frame, with the frame's camera set (puffs face it).
//
// A shadow lies at the light's ground height straight below the mesh's
// centre, a little wider than the mesh's horizontal extent (kShadowSpread); it fades as the mesh rises
// (gone at kShadowFadeHeight above the ground), is as faint as the mesh is
// translucent, and is left out for a mesh below the ground or wholly out of
// the camera's sight.
#include "engine/graphics/FramePainter.hpp"
#include "engine/graphics/RenderFrame.hpp"

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace Engine {

class GraphicsSystem;
struct MeshPlacement;
class World;

class SceneCollector {
public:
    static constexpr float kShadowStrength = 0.38f;
    static constexpr float kShadowFadeHeight = 4;
    static constexpr float kShadowSpread = 1.3f; // soft edges: the dark core stays under the mesh
    static constexpr float kShadowLift = 0.02f;  // above the ground, so that it does not flicker into it

    void Collect(const World& world, RenderFrame& frame, FramePainter& painter) const;

private:
    // An opaque mesh in sight, kept until its kind is sorted.
    struct SeenMesh {
        const MeshPlacement* placed;
        Color color;
    };
    using DepthOrder = std::vector<std::pair<float, std::uint32_t>>; // depth along the view, index in seen_

    void CollectMeshes(const GraphicsSystem& graphics, RenderFrame& frame, FramePainter& painter) const;
    void AddNearFirst(std::vector<MeshInstance>& instances, std::vector<SeenMesh>& seen, DepthOrder& order) const;

    // Room kept from frame to frame, so that a warmed-up frame allocates nothing.
    mutable std::array<std::vector<SeenMesh>, kMeshKindCount> seen_;
    mutable std::array<DepthOrder, kMeshKindCount> order_;
};

} // namespace Engine
