/*
 * Lets scene data fill the hook's listeners and call Attack by name.
 */
#include "game/presentation/AttackAnim.hpp"

#include "engine/scene/TypeBuilder.hpp"

void AttackAnim::Describe(Engine::TypeBuilder<AttackAnim>& type) {
    type.Field("animatorEvent", &AttackAnim::animatorEvent).Operation("Attack", &AttackAnim::Attack);
}
