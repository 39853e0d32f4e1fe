/*
 * Filters trigger contacts by the other object's tag and raises the matching hook, without telling
 * the listeners which object it was.
 */
#include "game/presentation/TriggerBind.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/scene/TypeBuilder.hpp"

void TriggerBind::OnTriggerEnter(Engine::GameObject& other) {
    if (other.CompareTag(RequiredTag)) TriggerEnterCallbacks.Invoke();
}

void TriggerBind::OnTriggerExit(Engine::GameObject& other) {
    // No count is kept: with two tagged objects inside, the first to leave already raises this.
    if (other.CompareTag(RequiredTag)) TrigggerExitCallbacks.Invoke();
}

void TriggerBind::Describe(Engine::TypeBuilder<TriggerBind>& type) {
    type.Field("TriggerEnterCallbacks", &TriggerBind::TriggerEnterCallbacks)
        .Field("TrigggerExitCallbacks", &TriggerBind::TrigggerExitCallbacks)
        .Field("RequiredTag", &TriggerBind::RequiredTag);
}
