/*
 * Ties the names of the presentation types to their C++ classes. One function fills the type
 * registry with components; the other fills a separate factory with the behaviours of animator
 * states and only reads the registry.
 */
#include "game/presentation/RegisterPresentationTypes.hpp"

#include "engine/animation/StateMachineBehaviour.hpp"
#include "engine/scene/TypeRegistry.hpp"
#include "game/presentation/AnimationEffectMiner.hpp"
#include "game/presentation/AnimationProxy.hpp"
#include "game/presentation/AnimationStateInvoker.hpp"
#include "game/presentation/AttackAnim.hpp"
#include "game/presentation/AttackSound.hpp"
#include "game/presentation/Footsteps.hpp"
#include "game/presentation/HealthSounds.hpp"
#include "game/presentation/IKPass.hpp"
#include "game/presentation/ParticleEffectNoParentPlay.hpp"
#include "game/presentation/PileSound.hpp"
#include "game/presentation/ScreenElementAnchor.hpp"
#include "game/presentation/TEST.hpp"
#include "game/presentation/TriggerBind.hpp"

// The strings are independent of the C++ names: renaming a class leaves its registered name as it
// was, and changing a string changes the name that data has to use.
void RegisterPresentationTypes(Engine::TypeRegistry& registry) {
    registry.AddComponent<AttackAnim>("AttackAnim");
    registry.AddComponent<AnimationEffectMiner>("AnimationEffectMiner");
    registry.AddComponent<ParticleEffectNoParentPlay>("ParticleEffectNoParentPlay");
    registry.AddComponent<TriggerBind>("TriggerBind");
    registry.AddComponent<AnimationProxy>("AnimationProxy");
    registry.AddComponent<TEST>("TEST");
    registry.AddComponent<ScreenElementAnchor>("ScreenElementAnchor");
    registry.AddComponent<PileSound>("PileSound");
    registry.AddComponent<AttackSound>("AttackSound");
    registry.AddComponent<Footsteps>("Footsteps");
    registry.AddComponent<HealthSounds>("HealthSounds");
}

void RegisterPresentationBehaviours(Engine::StateMachineBehaviourFactory& behaviours,
                                    const Engine::TypeRegistry& registry) {
    behaviours.Register<IKPass>("IKPass");
    // AnimationStateInvoker needs a function of its own, since Make takes the fields and the
    // registry. The registry is captured by reference and read only when the function runs, so
    // components registered after this call are seen too.
    behaviours.Register("AnimationStateInvoker", [&registry](const Engine::DataNode& fields) {
        return AnimationStateInvoker::Make(fields, registry);
    });
}
