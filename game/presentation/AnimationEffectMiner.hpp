#pragma once
// The gold mine's miner figure: its clip calls OnParticle when the pick
// strikes, which plays the dust.
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "engine/effects/ParticleEffect.hpp"

namespace Engine {
template <class T> class TypeBuilder;
}

class AnimationEffectMiner : public Engine::Behaviour {
public:
    void OnParticle();

    static void Describe(Engine::TypeBuilder<AnimationEffectMiner>& type);

private:
    Engine::Ref<Engine::ParticleEffect> particle;
};
