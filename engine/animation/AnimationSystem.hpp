#pragma once
// Drives the animation of the world at its animation point (World.hpp, step
// 6): first every enabled animator, in the order they were enabled, then
// every enabled aim constraint, so that constraints act on this frame's pose.
#include "engine/animation/StateMachineBehaviour.hpp"
#include "engine/core/ComponentList.hpp"
#include "engine/core/WorldSystem.hpp"

namespace Engine {

class Animator;
class MultiAimConstraint;
class TypeRegistry;

class AnimationSystem : public WorldSystem {
public:
    // Room for every animator a busy level enables at once: a chest or an
    // enemy that plays for the first time late in a game then takes nothing
    // from the heap.
    explicit AnimationSystem(World& world) : WorldSystem(world) { animators_.Reserve(kAnimatorRoom); }
    static constexpr std::size_t kAnimatorRoom = 512;

    // The registry whose operations animation events call: the scene
    // loader's. Without a configured loader, events reach nobody.
    const TypeRegistry* Registry() const;
    // The state behaviour types controllers of this world may name; the game
    // registers its own before the controllers are read.
    StateMachineBehaviourFactory& Behaviours() { return behaviours_; }

    void Add(Animator& animator) { animators_.Add(animator); }
    void Remove(Animator& animator) { animators_.Remove(animator); }
    void Add(MultiAimConstraint& constraint) { constraints_.Add(constraint); }
    void Remove(MultiAimConstraint& constraint) { constraints_.Remove(constraint); }

    void OnAnimate() override;

private:
    ComponentList<Animator> animators_;
    ComponentList<MultiAimConstraint> constraints_;
    StateMachineBehaviourFactory behaviours_;
};

} // namespace Engine
