/*
 * Makes the tent's collider solid when an object tagged Player leaves the trigger, using the
 * collider that Awake looked up on the same game object.
 */
#include "game/mercenaries/TentCollider.hpp"

#include "engine/scene/TypeBuilder.hpp"

namespace Mercenary {

void TentCollider::Awake() { _collider = GetGameObject().GetComponent<Engine::Collider>(); }

void TentCollider::OnTriggerExit(Engine::GameObject& other) {
    if (other.CompareTag("Player") && _collider) _collider->isTrigger = false;
}

void TentCollider::Describe(Engine::TypeBuilder<TentCollider>& type) {
    type.Field("_collider", &TentCollider::_collider);
}

} // namespace Mercenary
