#include "engine/animation/AnimationSystem.hpp"

#include "engine/animation/Animator.hpp"
#include "engine/animation/MultiAimConstraint.hpp"
#include "engine/core/World.hpp"

namespace Engine {

void AnimationSystem::OnAnimate() {
    float seconds = GetWorld().GetTime().DeltaTime();
    animators_.ForEach([&](Animator& animator) { animator.Advance(seconds); });
    constraints_.ForEach([](MultiAimConstraint& constraint) { constraint.Apply(); });
}

} // namespace Engine
