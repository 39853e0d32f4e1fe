/*
 * Ties the animation types to the names that data uses for them and supplies the reader for
 * controller files. The reader gets a world and a parsed document and hands the finished
 * controller back as a plain Asset.
 */
#include "engine/animation/RegisterAnimationTypes.hpp"

#include "engine/animation/AnimationSystem.hpp"
#include "engine/animation/Animator.hpp"
#include "engine/animation/AnimatorControllerLoader.hpp"
#include "engine/animation/MultiAimConstraint.hpp"
#include "engine/core/World.hpp"
#include "engine/scene/ObjectBuilder.hpp"
#include "engine/scene/TypeRegistry.hpp"

namespace Engine {

void RegisterAnimationTypes(TypeRegistry& registry) {
    registry.AddAsset<AnimatorController>("AnimatorController");
    registry.AddRecord<AnimatorBoolValue>("AnimatorBool");
    registry.AddRecord<AnimatorFloatValue>("AnimatorFloat");
    registry.AddComponent<Animator>("Animator");
    registry.AddComponent<MultiAimConstraint>("MultiAimConstraint");
    // data/animators: one controller a file, with the world's state behaviour types.
    registry.AddDataFolder("animators", [](World& world, const DataNode& document, const std::string& display) {
        try {
            // The factory is fetched from the world at each read, so behaviour types must be
            // registered there before files naming them are read.
            return std::unique_ptr<Asset>(
                ReadAnimatorController(document, display, world.System<AnimationSystem>().Behaviours()));
        } catch (const AnimatorControllerError& error) { throw LoadError(error.what()); }
    });
}

} // namespace Engine
