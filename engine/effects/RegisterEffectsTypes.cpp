/*
 * Publishes the component and its enum under text names; the numbers must match the declared order
 * of ParticleStopAction.
 */
#include "engine/effects/RegisterEffectsTypes.hpp"

#include "engine/effects/ParticleEffect.hpp"
#include "engine/scene/TypeRegistry.hpp"

namespace Engine {

void RegisterEffectsTypes(TypeRegistry& registry) {
    registry.AddEnum<ParticleStopAction>("ParticleStopAction", {{"None", 0}, {"Disable", 1}, {"Destroy", 2}});
    registry.AddComponent<ParticleEffect>("ParticleEffect");
}

} // namespace Engine
