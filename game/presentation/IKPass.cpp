/*
 * Sends one fixed text to the log, whichever animator or layer calls.
 */
#include "game/presentation/IKPass.hpp"

#include "engine/base/Log.hpp"

void IKPass::OnStateIK(Engine::Animator&, const Engine::AnimatorStateInfo&, int) {
    Engine::Log::Recurring("State IK!");
}
