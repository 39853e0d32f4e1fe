#include "engine/graphics/SceneCollector.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/effects/EffectSystem.hpp"
#include "engine/effects/ParticleEffect.hpp"
#include "engine/graphics/DirectionalLight.hpp"
#include "engine/graphics/GraphicsSystem.hpp"
#include "engine/graphics/MeshGeometry.hpp"
#include "engine/graphics/MeshRenderer.hpp"

#include <algorithm>
#include <limits>

namespace Engine {

SceneCollector::SceneCollector() {
    for (std::size_t kind = 0; kind < kMeshKindCount; ++kind) {
        MeshGeometry geometry = BuildMeshGeometry(static_cast<MeshKind>(kind));
        meshBounds_[kind] = {geometry.boundsMin, geometry.boundsMax};
    }
}

void SceneCollector::Collect(const World& world, RenderFrame& frame, FramePainter& painter) const {
    frame.light = LightSetup{};
    if (const GraphicsSystem* graphics = world.FindSystem<GraphicsSystem>())
        CollectMeshes(*graphics, frame, painter);
    // Puffs after the shadows, so that a shadow never darkens a puff near the ground.
    if (const EffectSystem* effects = world.FindSystem<EffectSystem>())
        for (const ParticleEffect* effect : effects->Effects())
            for (const Particle& particle : effect->Particles())
                painter.Puff(particle.position, particle.size, particle.color);
}

void SceneCollector::CollectMeshes(const GraphicsSystem& graphics, RenderFrame& frame,
                                   FramePainter& painter) const {
    float groundHeight = 0;
    if (const DirectionalLight* light = graphics.MainLight()) {
        Vec3 direction = Normalized(light->Direction());
        if (direction != Vectors::Zero) frame.light.direction = direction;
        frame.light.color = light->GetColor();
        frame.light.intensity = light->Intensity();
        frame.light.ambient = light->Ambient();
        groundHeight = light->GroundHeight();
    }

    for (const MeshRenderer* renderer : graphics.Renderers()) {
        Mat4 meshToWorld = renderer->MeshToWorld();
        glm::mat3 linear(meshToWorld);
        // A mesh squashed flat on some axis shows nothing and has no normals.
        if (std::abs(glm::determinant(linear)) < 1e-12f) continue;
        const Color color = renderer->DrawnColor();
        if (color.a <= 0) continue;
        (color.a < 1 ? frame.TranslucentMeshes(renderer->Mesh()) : frame.Meshes(renderer->Mesh()))
            .push_back({meshToWorld, glm::transpose(glm::inverse(linear)), color});
        if (!renderer->CastShadow()) continue;

        // The world box of the mesh's eight corners.
        const Bounds& local = meshBounds_[static_cast<std::size_t>(renderer->Mesh())];
        Vec3 low(std::numeric_limits<float>::max()), high(-std::numeric_limits<float>::max());
        for (int corner = 0; corner < 8; ++corner) {
            Vec3 point((corner & 1) ? local.max.x : local.min.x, (corner & 2) ? local.max.y : local.min.y,
                       (corner & 4) ? local.max.z : local.min.z);
            Vec3 world = Vec3(meshToWorld * Vec4(point, 1));
            low = glm::min(low, world);
            high = glm::max(high, world);
        }
        float height = low.y - groundHeight;
        if (height < -kShadowLift) continue;
        float fade = 1 - std::max(height, 0.0f) / kShadowFadeHeight;
        if (fade <= 0) continue;
        float radius = 0.5f * kShadowSpread * std::max(high.x - low.x, high.z - low.z);
        Vec3 centre = 0.5f * (low + high);
        painter.Shadow({centre.x, groundHeight + kShadowLift, centre.z}, radius,
                       kShadowStrength * fade * color.a);
    }
    // Room for every mesh of a kind in both lists, so that scenery fading
    // out and back in later frames allocates nothing.
    for (std::size_t kind = 0; kind < kMeshKindCount; ++kind) {
        const std::size_t all = frame.meshes[kind].size() + frame.translucentMeshes[kind].size();
        frame.meshes[kind].reserve(all);
        frame.translucentMeshes[kind].reserve(all);
    }
}

} // namespace Engine
