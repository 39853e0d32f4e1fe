/*
 * Runs the frame's animation in two passes over its lists, animators and then constraints, and
 * finds the type registry for animation events.
 */
#include "engine/animation/AnimationSystem.hpp"

#include "engine/animation/Animator.hpp"
#include "engine/animation/MultiAimConstraint.hpp"
#include "engine/core/World.hpp"
#include "engine/scene/SceneLoader.hpp"

namespace Engine {

const TypeRegistry* AnimationSystem::Registry() const {
    const SceneLoader* loader = GetWorld().FindSystem<SceneLoader>();
    // A loader not yet configured counts as none, so its registry is not handed out.
    return loader && loader->IsConfigured() ? &loader->Registry() : nullptr;
}

void AnimationSystem::OnAnimate() {
    float seconds = GetWorld().GetTime().DeltaTime();
    animators_.ForEach([&](Animator& animator) { animator.Advance(seconds); });
    constraints_.ForEach([](MultiAimConstraint& constraint) { constraint.Apply(); });
}

} // namespace Engine
