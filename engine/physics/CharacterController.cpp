/*
 * Moves an upright capsule through the solid colliders around it. Move gathers the candidates once
 * for the whole path, then advances in short steps, and Resolve pushes the capsule out after each
 * one. The helpers read candidates_, the segment offsets and the world radius that Move sets, so
 * they hold only within a move. SimpleMove adds falling on top and relies on the grounded state
 * the last move left.
 */
#include "engine/physics/CharacterController.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/base/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/PhysicsWorld.hpp"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
// Pushing out of one collider can press the capsule into another, as in a corner, so the
// candidates are gone through again until none pushes or the rounds run out.
constexpr int kResolveIterations = 4;
// Overlaps up to this depth count as mere touching, so rounding does not keep the rounds going.
constexpr float kMinimumDepth = 1e-5f;
// At most this many steps per move: a move longer than they cover (far beyond
// any level) takes longer steps rather than a frame that never ends.
constexpr int kMaxSteps = 1024;
} // namespace

bool CharacterController::Refuse(std::string_view what) {
    // Said once per mover: a bad speed would repeat it every frame.
    if (!refusedLogged_)
        Log::Error("character controller of \"" + ObjectName() + "\": refused a move " + std::string(what) +
                   "; it stays where it is");
    refusedLogged_ = true;
    return false;
}

void CharacterController::OnEnable() {
    Collider::OnEnable();
    // Refreshes the moving mark on every collider of the object, not just this one.
    NotifyBodyChanged(*this);
}

void CharacterController::OnDisable() {
    Collider::OnDisable();
    NotifyBodyChanged(*this);
}

WorldShape CharacterController::BuildShape(const ShapeParams& params) const {
    // Axis 1 and upright: the object's rotation does not tilt the capsule.
    return detail::CapsuleShapeOf(GetTransform(), params.center, params.radius, params.height, 1, true);
}

WorldShape CharacterController::CapsuleAt(const Vec3& position) const {
    return WorldShape::Capsule(position + segmentA_, position + segmentB_, worldRadius_);
}

std::uint8_t CharacterController::Resolve(Vec3& position, Vec3& step) {
    std::uint8_t flags = CollisionNone;
    // A surface is ground when its normal is steep enough: a limit of 45 degrees asks for a y of
    // at least about 0.707.
    float groundCos = std::cos(glm::radians(slopeLimit));
    for (int iteration = 0; iteration < kResolveIterations; ++iteration) {
        bool pushed = false;
        for (Collider* other : candidates_) {
            Penetration push = Geometry::CapsulePenetration(CapsuleAt(position), other->Shape());
            if (push.depth <= kMinimumDepth) continue;
            position += push.normal * push.depth;
            pushed = true;
            // The rest of the move no longer presses into this surface: it slides along it.
            float into = glm::dot(step, push.normal);
            // Only the part pointing into the surface goes: a step of (1, -1, 0) on a flat floor
            // becomes (1, 0, 0). The step belongs to Move, so its later steps slide as well.
            if (into < 0) step -= push.normal * into;
            if (push.normal.y >= groundCos) flags |= CollisionBelow;
            else if (push.normal.y < -0.5f) flags |= CollisionAbove;
            else flags |= CollisionSides;
        }
        if (!pushed) break;
    }
    return flags;
}

bool CharacterController::GroundBelow(const Vec3& position) const {
    float groundCos = std::cos(glm::radians(slopeLimit));
    // Lowers the capsule by the skin width, at least 0.001, to feel ground that it rests on
    // without overlapping.
    WorldShape probe = CapsuleAt(position - Vec3(0, std::max(skinWidth, 0.001f), 0));
    for (Collider* other : candidates_) {
        Penetration push = Geometry::CapsulePenetration(probe, other->Shape());
        if (push.depth > kMinimumDepth && push.normal.y >= groundCos) return true;
    }
    return false;
}

std::uint8_t CharacterController::Move(const Vec3& motion) {
    if (!IsActiveAndEnabled()) return CollisionNone;
    if (!IsFinite(motion)) {
        Refuse("that is not finite");
        return CollisionNone;
    }
    Transform& transform = GetTransform();
    const Vec3 start = transform.Position();
    const WorldShape& shape = Shape();
    // Offsets from the position let CapsuleAt place the capsule anywhere on the path without
    // touching the transform.
    segmentA_ = shape.a - start;
    segmentB_ = shape.b - start;
    worldRadius_ = shape.radius;

    // Everything the capsule could touch on the way, except its own hierarchy
    // and the layers it passes through.
    float margin = std::max(skinWidth, 0.001f) + 0.01f;
    // Covers the start, the end and the space between; the margin exceeds the drop of the probe in
    // GroundBelow, so ground just beneath is among the candidates.
    Aabb sweep = shape.bounds.Merged({shape.bounds.min + motion, shape.bounds.max + motion}).Expanded(margin);
    GetWorld().System<PhysicsWorld>().SolidCollidersIn(sweep, candidates_);
    const auto excluded = static_cast<std::uint32_t>(excludeLayers);
    candidates_.erase(std::remove_if(candidates_.begin(), candidates_.end(),
                                     [&](Collider* c) {
                                         return Layers::InMask(excluded, c->GetGameObject().GetLayer()) ||
                                                c->GetTransform().IsChildOf(transform);
                                     }),
                      candidates_.end());

    // The lower bound keeps the division below valid for a capsule of zero radius.
    float maxStep = std::max(worldRadius_ * 0.5f, 0.01f);
    float length = glm::length(motion);
    // With a radius of 0.5 a motion of 1.1 takes 5 steps of 0.22. A zero motion still takes one,
    // which resolves overlaps.
    int steps = static_cast<int>(std::clamp(std::ceil(length / maxStep), 1.0f, static_cast<float>(kMaxSteps)));
    Vec3 step = motion / static_cast<float>(steps);
    Vec3 position = start;
    std::uint8_t flags = CollisionNone;
    for (int i = 0; i < steps; ++i) {
        position += step;
        flags |= Resolve(position, step);
    }
    // Checked before anything is stored, so a refused move leaves the transform, flags and
    // velocity as they were.
    if (!IsFinite(position)) {
        Refuse("that leads past the largest coordinate");
        return CollisionNone;
    }
    flags_ = flags;
    grounded_ = (flags & CollisionBelow) || GroundBelow(position);
    transform.SetPosition(position);
    float dt = GetWorld().GetTime().DeltaTime();
    // Taken from the distance really covered, so walls and slopes show in it.
    velocity_ = dt > 0 ? (position - start) / dt : Vec3(0);
    return flags;
}

bool CharacterController::SimpleMove(const Vec3& speed) {
    float dt = GetWorld().GetTime().DeltaTime();
    // Falling starts afresh from the ground, but gravity is still added below, which keeps
    // pressing the capsule onto the floor.
    if (grounded_) verticalSpeed_ = 0;
    verticalSpeed_ += GetWorld().System<PhysicsWorld>().gravity.y * dt;
    Move(Vec3(speed.x * dt, verticalSpeed_ * dt, speed.z * dt));
    // Landing ends the fall, so its speed does not carry over.
    if (grounded_) verticalSpeed_ = 0;
    return grounded_;
}

} // namespace Engine
