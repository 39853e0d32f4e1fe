#include "engine/graphics/SceneCollector.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/effects/EffectSystem.hpp"
#include "engine/effects/ParticleEffect.hpp"
#include "engine/graphics/DirectionalLight.hpp"
#include "engine/graphics/Frustum.hpp"
#include "engine/graphics/GraphicsSystem.hpp"
#include "engine/graphics/MeshRenderer.hpp"

#include <algorithm>
#include <limits>

namespace Engine {

namespace {
// Room for `count`, grown by doubling as push_back grows it, so that renderers
// joining one by one do not make a list grow every time.
template <class T> void KeepRoom(std::vector<T>& list, std::size_t count) {
    if (list.capacity() < count) list.reserve(std::max(count, 2 * list.capacity()));
}
} // namespace

void SceneCollector::Collect(const World& world, RenderFrame& frame, FramePainter& painter) const {
    frame.light = LightSetup{};
    if (const GraphicsSystem* graphics = world.FindSystem<GraphicsSystem>()) CollectMeshes(*graphics, frame, painter);
    // Puffs after the shadows, so that a shadow never darkens a puff near the ground.
    if (const EffectSystem* effects = world.FindSystem<EffectSystem>())
        for (const ParticleEffect* effect : effects->Effects())
            for (const Particle& particle : effect->Particles())
                painter.Puff(particle.position, particle.size, particle.color);
}

void SceneCollector::CollectMeshes(const GraphicsSystem& graphics, RenderFrame& frame, FramePainter& painter) const {
    float groundHeight = 0;
    if (const DirectionalLight* light = graphics.MainLight()) {
        Vec3 direction = Normalized(light->Direction());
        if (direction != Vectors::Zero) frame.light.direction = direction;
        frame.light.color = light->GetColor();
        frame.light.intensity = light->Intensity();
        frame.light.ambient = light->Ambient();
        groundHeight = light->GroundHeight();
    }

    // Without a camera nothing of the scene is drawn, so nothing is left out either.
    const Frustum seen(frame.camera.ViewProjection());
    const bool culls = frame.hasCamera;
    const Vec3 eye = frame.camera.position, forward = frame.camera.Forward();
    // Room for every renderer of each kind in both lists, seen or not, opaque
    // or faded, so that the lists do not grow when more come into sight or
    // scenery fades out and back in.
    std::array<std::size_t, kMeshKindCount> kinds{};
    for (const MeshRenderer* renderer : graphics.Renderers()) ++kinds[static_cast<std::size_t>(renderer->Mesh())];
    for (std::size_t kind = 0; kind < kMeshKindCount; ++kind) {
        KeepRoom(frame.meshes[kind], kinds[kind]);
        KeepRoom(frame.translucentMeshes[kind], kinds[kind]);
        KeepRoom(seen_[kind], kinds[kind]);
        KeepRoom(order_[kind], kinds[kind]);
    }
    for (const MeshRenderer* renderer : graphics.Renderers()) {
        const MeshPlacement& placed = renderer->WorldPlacement();
        if (!placed.drawable) continue;
        const Color color = renderer->DrawnColor();
        if (color.a <= 0) continue;
        if (!culls || seen.MaySee(placed.boundsMin, placed.boundsMax)) {
            const std::size_t kind = static_cast<std::size_t>(renderer->Mesh());
            if (color.a < 1) {
                frame.translucentMeshes[kind].emplace_back(placed.meshToWorld, placed.normalToWorld, color);
            } else {
                order_[kind].push_back({glm::dot(0.5f * (placed.boundsMin + placed.boundsMax) - eye, forward),
                                        static_cast<std::uint32_t>(seen_[kind].size())});
                seen_[kind].push_back({&placed, color});
            }
        }
        if (!renderer->CastShadow()) continue;
        const Vec3& low = placed.boundsMin;
        const Vec3& high = placed.boundsMax;
        float height = low.y - groundHeight;
        if (height < -kShadowLift) continue;
        float fade = 1 - std::max(height, 0.0f) / kShadowFadeHeight;
        if (fade <= 0) continue;
        float radius = 0.5f * kShadowSpread * std::max(high.x - low.x, high.z - low.z);
        Vec3 centre(0.5f * (low.x + high.x), groundHeight + kShadowLift, 0.5f * (low.z + high.z));
        if (culls && !seen.MaySee(centre, radius)) continue;
        painter.Shadow(centre, radius, kShadowStrength * fade * color.a);
    }
    for (std::size_t kind = 0; kind < kMeshKindCount; ++kind)
        AddNearFirst(frame.meshes[kind], seen_[kind], order_[kind]);
}

// Opaque meshes nearest first: the depth test then turns away most of the
// hidden pixels before they are shaded. Only the depths and indices are
// sorted; each instance is written once, in its place.
void SceneCollector::AddNearFirst(std::vector<MeshInstance>& instances, std::vector<SeenMesh>& seen,
                                  DepthOrder& order) const {
    if (!std::is_sorted(order.begin(), order.end())) std::sort(order.begin(), order.end());
    for (const auto& entry : order) {
        const SeenMesh& mesh = seen[entry.second];
        instances.emplace_back(mesh.placed->meshToWorld, mesh.placed->normalToWorld, mesh.color);
    }
    order.clear();
    seen.clear();
}

} // namespace Engine
