#pragma once
// An effect that plays where its parent is without following it: the first
// play takes the parent it has then, leaves it (keeping its place in the
// world), and every play starts at that first parent's position of the moment.
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/effects/ParticleEffect.hpp"

namespace Engine {
template <class T> class TypeBuilder;
}

class ParticleEffectNoParentPlay : public Engine::Behaviour {
public:
    void Play();

    static void Describe(Engine::TypeBuilder<ParticleEffectNoParentPlay>& type);

private:
    Engine::Ref<Engine::ParticleEffect> _ParticleSystem;
    Engine::Ref<Engine::GameObject> parent; // filled at the first play
};
