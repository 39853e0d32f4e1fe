/*
 * Describes the collider components field by field to the scene type system and registers the
 * physics components under the names given here. The Describe functions bind each field name to a
 * member pointer, and RegisterPhysicsTypes hands the component types to the registry it is given.
 */
#include "engine/physics/RegisterPhysicsTypes.hpp"

#include "engine/physics/CharacterController.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/scene/TypeRegistry.hpp"

namespace Engine {

void Collider::Describe(TypeBuilder<Collider>& type) {
    type.Field("center", &Collider::center).Field("isTrigger", &Collider::isTrigger);
}

// Base<Collider>() ties in the type that describes center and isTrigger, so the derived colliders
// list only what they add.
void BoxCollider::Describe(TypeBuilder<BoxCollider>& type) { type.Base<Collider>().Field("size", &BoxCollider::size); }

void SphereCollider::Describe(TypeBuilder<SphereCollider>& type) {
    type.Base<Collider>().Field("radius", &SphereCollider::radius);
}

void CapsuleCollider::Describe(TypeBuilder<CapsuleCollider>& type) {
    type.Base<Collider>()
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
}

void CharacterController::Describe(TypeBuilder<CharacterController>& type) {
    type.Base<Collider>()
        .Field("radius", &CharacterController::radius)
        .Field("height", &CharacterController::height)
        .Field("slopeLimit", &CharacterController::slopeLimit)
        .Field("skinWidth", &CharacterController::skinWidth)
        .Field("excludeLayers", &CharacterController::excludeLayers);
}

// Each string is the name the registry gets for the type, chosen independently of the C++
// identifier.
void RegisterPhysicsTypes(TypeRegistry& registry) {
    registry.AddComponent<Collider>("Collider");
    registry.AddComponent<BoxCollider>("BoxCollider");
    registry.AddComponent<SphereCollider>("SphereCollider");
    registry.AddComponent<CapsuleCollider>("CapsuleCollider");
    registry.AddComponent<CharacterController>("CharacterController");
    registry.AddComponent<Rigidbody>("Rigidbody");
}

} // namespace Engine
