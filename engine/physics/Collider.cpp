/*
 * Turns collider fields and transforms into world shapes and registers colliders with the physics.
 * Shape compares the transform's change count and the packed fields with those of its last build,
 * and calls BuildShape only when one differs. Fields can therefore be written directly, with no
 * call to announce it.
 */
#include "engine/physics/Collider.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/CharacterController.hpp"
#include "engine/physics/PhysicsWorld.hpp"

#include <algorithm>
#include <cmath>

namespace Engine {

void MovingBody::NotifyBodyChanged(Component& body) {
    body.GetWorld().System<PhysicsWorld>().RefreshBodies(body.GetGameObject());
}

const WorldShape& Collider::Shape() const {
    std::uint32_t stamp = GetTransform().ChangeCount();
    ShapeParams params = Params();
    // The flag forces the first build, when the default stamp and fields could happen to match.
    if (!shapeValid_ || stamp != transformStamp_ || !(params == cachedParams_)) {
        shape_ = BuildShape(params);
        cachedParams_ = params;
        transformStamp_ = stamp;
        shapeValid_ = true;
    }
    // The reference is to the cached member, so a later rebuild changes what it shows.
    return shape_;
}

// The casts rely on each constructor passing the form of its own class. Fields a kind lacks keep
// their defaults and so never cause a rebuild.
Collider::ShapeParams Collider::Params() const {
    switch (form_) {
    case Form::Box: return {.center = center, .size = static_cast<const BoxCollider&>(*this).size};
    case Form::Sphere: return {.center = center, .radius = static_cast<const SphereCollider&>(*this).radius};
    case Form::Capsule: {
        const auto& capsule = static_cast<const CapsuleCollider&>(*this);
        return {.center = center, .radius = capsule.radius, .height = capsule.height, .direction = capsule.direction};
    }
    case Form::Character: {
        const auto& character = static_cast<const CharacterController&>(*this);
        return {.center = center, .radius = character.radius, .height = character.height};
    }
    }
    return {};
}

// Add ignores a collider that already has a slot, so it is not registered twice.
void Collider::OnEnable() { GetWorld().System<PhysicsWorld>().Add(*this); }

void Collider::OnDisable() { GetWorld().System<PhysicsWorld>().Remove(*this); }

WorldShape BoxCollider::BuildShape(const ShapeParams& params) const {
    const Transform& transform = GetTransform();
    // Half extents, kept positive under mirroring: size 2 at scale -3 gives 3.
    return WorldShape::Box(transform.TransformPoint(params.center), transform.Rotation(),
                           params.size * 0.5f * glm::abs(transform.LossyScale()));
}

WorldShape SphereCollider::BuildShape(const ShapeParams& params) const {
    const Transform& transform = GetTransform();
    Vec3 scale = glm::abs(transform.LossyScale());
    // A sphere stays round under uneven scale by taking the largest: radius 0.5 at scale (1, 2, 3)
    // becomes 1.5.
    return WorldShape::Sphere(transform.TransformPoint(params.center),
                              params.radius * std::max({scale.x, scale.y, scale.z}));
}

WorldShape CapsuleCollider::BuildShape(const ShapeParams& params) const {
    return detail::CapsuleShapeOf(GetTransform(), params.center, params.radius, params.height, params.direction, false);
}

namespace detail {

WorldShape CapsuleShapeOf(const Transform& transform, const Vec3& center, float radius, float height, int direction,
                          bool upright) {
    // Keeps the indices into the scale in range whatever the field holds.
    int axis = std::clamp(direction, 0, 2);
    Vec3 scale = glm::abs(transform.LossyScale());
    // The radius follows the larger of the two cross-section scales, the length the axis scale.
    float worldRadius = std::abs(radius) * std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    // The height includes both caps: at scale 1, height 2 and radius 0.5 leave a half segment of
    // 0.5. A radius over half the height gives 0, a sphere.
    float half = std::max(std::abs(height) * scale[axis] * 0.5f - worldRadius, 0.0f);
    Vec3 localAxis{0};
    localAxis[axis] = 1;
    Vec3 worldCenter, worldAxis;
    if (upright) {
        // Scales the center but does not rotate it, so turning the object does not swing the
        // capsule about.
        worldCenter = transform.Position() + center * transform.LossyScale();
        worldAxis = localAxis;
    } else {
        worldCenter = transform.TransformPoint(center);
        worldAxis = transform.Rotation() * localAxis;
    }
    return WorldShape::Capsule(worldCenter - worldAxis * half, worldCenter + worldAxis * half, worldRadius);
}

} // namespace detail
} // namespace Engine
