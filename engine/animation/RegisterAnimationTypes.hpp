#pragma once
// Registers the animation types: the AnimatorController asset, the Animator
// and MultiAimConstraint components, the records their operations take, and
// the reader of data/animators (animator controllers, loaded with the game data).
namespace Engine {

class TypeRegistry;

void RegisterAnimationTypes(TypeRegistry& registry);

} // namespace Engine
