/*
 * Plays the assigned particle effect when OnParticle is called, and does nothing while none is
 * assigned.
 */
#include "game/presentation/AnimationEffectMiner.hpp"

#include "engine/scene/TypeBuilder.hpp"

void AnimationEffectMiner::OnParticle() {
    if (particle) particle->Play();
}

void AnimationEffectMiner::Describe(Engine::TypeBuilder<AnimationEffectMiner>& type) {
    type.Field("particle", &AnimationEffectMiner::particle).Operation("OnParticle", &AnimationEffectMiner::OnParticle);
}
