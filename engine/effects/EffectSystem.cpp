/*
 * Reads the frame's delta once and hands that same step to the Simulate of each listed effect.
 */
#include "engine/effects/EffectSystem.hpp"

#include "engine/core/World.hpp"
#include "engine/effects/ParticleEffect.hpp"

namespace Engine {

void EffectSystem::OnAnimate() {
    float seconds = GetWorld().GetTime().DeltaTime();
    effects_.ForEach([&](ParticleEffect& effect) { effect.Simulate(seconds); });
}

} // namespace Engine
