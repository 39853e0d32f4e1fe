#pragma once
// Registers the animation types: the AnimatorController asset, the Animator
// and MultiAimConstraint components and the records their operations take.
namespace Engine {

class TypeRegistry;

void RegisterAnimationTypes(TypeRegistry& registry);

} // namespace Engine
