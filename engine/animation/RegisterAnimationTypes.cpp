#include "engine/animation/RegisterAnimationTypes.hpp"

#include "engine/animation/Animator.hpp"
#include "engine/animation/MultiAimConstraint.hpp"
#include "engine/scene/TypeRegistry.hpp"

namespace Engine {

void RegisterAnimationTypes(TypeRegistry& registry) {
    registry.AddAsset<AnimatorController>("AnimatorController");
    registry.AddRecord<AnimatorBoolValue>("AnimatorBool");
    registry.AddRecord<AnimatorFloatValue>("AnimatorFloat");
    registry.AddComponent<Animator>("Animator");
    registry.AddComponent<MultiAimConstraint>("MultiAimConstraint");
}

} // namespace Engine
