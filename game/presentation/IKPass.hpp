#pragma once
// Debug aid on an animator state: notes every inverse-kinematics pass of the
// state in the log.
#include "engine/animation/StateMachineBehaviour.hpp"

class IKPass : public Engine::StateMachineBehaviour {
public:
    void OnStateIK(Engine::Animator& animator, const Engine::AnimatorStateInfo& state, int layer) override;
};
