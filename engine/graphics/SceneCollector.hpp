#pragma once
// Gathers what a world shows into a frame: every enabled mesh renderer of an
// object active in the hierarchy, as an instance of its mesh kind, the main
// light (or a default sun when the world has none) and the round shadows of
// the renderers that cast one. Run it after the world's frame, before painting.
//
// A shadow lies at the light's ground height straight below the mesh's
// centre, a little wider than the mesh's horizontal extent (kShadowSpread); it fades as the mesh rises
// (gone at kShadowFadeHeight above the ground) and is left out for a mesh
// below the ground.
#include "engine/graphics/FramePainter.hpp"
#include "engine/graphics/RenderFrame.hpp"

namespace Engine {

class World;

class SceneCollector {
public:
    static constexpr float kShadowStrength = 0.38f;
    static constexpr float kShadowFadeHeight = 4;
    static constexpr float kShadowSpread = 1.3f; // soft edges: the dark core stays under the mesh
    static constexpr float kShadowLift = 0.02f; // above the ground, so that it does not flicker into it

    SceneCollector();

    void Collect(const World& world, RenderFrame& frame, FramePainter& painter) const;

private:
    struct Bounds {
        Vec3 min;
        Vec3 max;
    };
    std::array<Bounds, kMeshKindCount> meshBounds_;
};

} // namespace Engine
