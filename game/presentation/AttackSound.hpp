#pragma once
// The sound of the hero's release, one clip per weapon kind (the bow's
// twang, the swish of a sword, a star or an axe). The attack clips call
// AttackCallback on every component of the hero, this one too, right after
// the hero's PlayerDamage has launched the weapon of the kind it last chose.
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Component.hpp"

namespace Engine {
template <class T> class TypeBuilder;
}

class PlayerDamage;

class AttackSound : public Engine::Behaviour {
public:
    void AttackCallback();

    static void Describe(Engine::TypeBuilder<AttackSound>& type);

private:
    Engine::Ref<Engine::AudioSource> source;
    Engine::Ref<PlayerDamage> damage;
    Engine::Ref<Engine::SoundClip> arrow;
    Engine::Ref<Engine::SoundClip> sword;
    Engine::Ref<Engine::SoundClip> star;
    Engine::Ref<Engine::SoundClip> axe;
};
