/*
 * Fades scenery that comes too near the line from this object to a point above the target. Start
 * gathers the pieces once, each with its renderers and a merged world box. LateUpdate then tests
 * each piece, first by that box and then by the exact box of each renderer, and moves its opacity
 * one step towards its goal through Apply. OnDisable undoes the fading at once.
 */
#include "game/player/SightLineClearer.hpp"

#include "engine/core/World.hpp"
#include "engine/graphics/MeshGeometry.hpp"
#include "engine/graphics/MeshRenderer.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/scene/TypeBuilder.hpp"

#include <algorithm>
#include <array>

namespace Player {

namespace {

// The built-in meshes' own bounds, built once.
const Engine::MeshGeometry& MeshBounds(Engine::MeshKind kind) {
    // Built on the first call and indexed by the number of the mesh kind. Only the two corners are
    // copied; whatever else a geometry holds is dropped at the end of its loop turn.
    static const std::array<Engine::MeshGeometry, Engine::kMeshKindCount> bounds = [] {
        std::array<Engine::MeshGeometry, Engine::kMeshKindCount> all;
        for (std::size_t i = 0; i < all.size(); ++i) {
            Engine::MeshGeometry geometry = Engine::BuildMeshGeometry(static_cast<Engine::MeshKind>(i));
            all[i].boundsMin = geometry.boundsMin;
            all[i].boundsMax = geometry.boundsMax;
        }
        return all;
    }();
    return bounds[static_cast<std::size_t>(kind)];
}

// The box a renderer draws in, in world space.
Engine::WorldShape DrawnBox(const Engine::MeshRenderer& renderer) {
    const Engine::MeshGeometry& mesh = MeshBounds(renderer.Mesh());
    Engine::Mat4 toWorld = renderer.MeshToWorld();
    // The fourth component of 1 makes the matrix apply its translation as well, so the middle of
    // the mesh lands at its place in the world.
    Engine::Vec3 centre = Engine::Vec3(toWorld * Engine::Vec4((mesh.boundsMin + mesh.boundsMax) * 0.5f, 1));
    Engine::Vec3 half = (mesh.boundsMax - mesh.boundsMin) * 0.5f;
    glm::mat3 axes(1);
    // Each matrix column is a mesh axis in world space, and its length is the scale along that
    // axis. The scale goes into the half size and the unit column into the rotation: a half size
    // of 0.5 under a scale of 4 becomes 2. A column too short to divide by leaves the identity
    // axis in place, while its half size shrinks to almost nothing.
    for (int i = 0; i < 3; ++i) {
        Engine::Vec3 column(toWorld[i]);
        float length = glm::length(column);
        half[i] *= length;
        if (length > 1e-6f) axes[i] = column / length;
    }
    return Engine::WorldShape::Box(centre, glm::quat_cast(axes), half);
}

} // namespace

void SightLineClearer::Describe(Engine::TypeBuilder<SightLineClearer>& type) {
    type.Field("target", &SightLineClearer::target)
        .Field("height", &SightLineClearer::height)
        .Field("margin", &SightLineClearer::margin)
        .Field("groups", &SightLineClearer::groups)
        .Field("fadedOpacity", &SightLineClearer::fadedOpacity)
        .Field("fadeSpeed", &SightLineClearer::fadeSpeed);
}

namespace {

// What the player walks into (a trigger volume anywhere in the piece) stays in sight.
bool WalkedInto(Engine::GameObject& piece) {
    std::vector<Engine::Collider*> colliders;
    piece.GetComponentsInChildren<Engine::Collider>(colliders, true);
    for (const Engine::Collider* collider : colliders)
        if (collider->isTrigger) return true;
    return false;
}

} // namespace

void SightLineClearer::Start() {
    // Clearing first means that another Start rebuilds the list instead of doubling it.
    pieces_.clear();
    std::vector<Engine::MeshRenderer*> found;
    for (const Engine::Ref<Engine::GameObject>& group : groups) {
        if (!group) continue;
        for (const auto& child : group->Children()) {
            if (WalkedInto(*child)) continue;
            found.clear();
            child->GetComponentsInChildren<Engine::MeshRenderer>(found, true);
            if (found.empty()) continue;
            Piece piece;
            // Seeded from a real box, so the merged bounds cover nothing but what the renderers
            // draw. The loop merges the first box once more, which changes nothing.
            piece.bounds = DrawnBox(*found.front()).bounds;
            for (Engine::MeshRenderer* renderer : found) {
                piece.bounds = piece.bounds.Merged(DrawnBox(*renderer).bounds);
                piece.renderers.emplace_back(renderer);
            }
            pieces_.push_back(std::move(piece));
        }
    }
}

void SightLineClearer::LateUpdate() {
    if (!target) return;
    Engine::Vec3 eye = GetTransform().Position();
    Engine::Vec3 seen = target->GetTransform().Position() + Engine::Vec3(0, height, 0);
    // The minimum and maximum put the corners in order whichever way the camera looks. The box
    // grows by the margin so that this quick test cannot reject a piece that the exact test below
    // would accept.
    Engine::Aabb sight = Engine::Aabb{glm::min(eye, seen), glm::max(eye, seen)}.Expanded(margin);
    for (Piece& piece : pieces_) {
        bool blocks = false;
        if (piece.bounds.Overlaps(sight)) {
            for (const Engine::Ref<Engine::MeshRenderer>& renderer : piece.renderers) {
                Engine::Vec3 onSight, onBox;
                // Squared distances are compared, so the default margin of 0.3 lets a box block
                // from 0.09 down. A renderer that is gone is skipped, and one near box is enough
                // to fade the whole piece.
                if (renderer && Engine::Geometry::SegmentBoxDistanceSquared(eye, seen, DrawnBox(*renderer), onSight,
                                                                            onBox) <= margin * margin) {
                    blocks = true;
                    break;
                }
            }
        }
        piece.faded = blocks;
        const float goal = blocks ? fadedOpacity : 1.0f;
        // An exact comparison is enough because the step below is clamped to the goal. With the
        // default values and a frame of 0.1 seconds the step is 0.4, so opacity goes from 1 to 0.6
        // and then to 0.3, not 0.2.
        if (piece.opacity == goal) continue;
        const float step = fadeSpeed * GetWorld().GetTime().DeltaTime();
        Apply(piece,
              piece.opacity < goal ? std::min(goal, piece.opacity + step) : std::max(goal, piece.opacity - step));
    }
}

// Fade steps are taken only in LateUpdate, so opacity jumps straight back to 1 here instead of
// easing.
void SightLineClearer::OnDisable() {
    for (Piece& piece : pieces_) {
        piece.faded = false;
        if (piece.opacity != 1) Apply(piece, 1);
    }
}

int SightLineClearer::FadedCount() const {
    int count = 0;
    // A piece on its way back to full opacity no longer counts, since the flag follows the sight
    // test and not the opacity.
    for (const Piece& piece : pieces_) count += piece.faded ? 1 : 0;
    return count;
}

void SightLineClearer::Apply(Piece& piece, float opacity) {
    piece.opacity = opacity;
    for (const Engine::Ref<Engine::MeshRenderer>& renderer : piece.renderers)
        if (renderer) renderer->SetOpacity(opacity);
}

} // namespace Player
