#pragma once
// The sounds of a fighter's health on the same object: `hit` at every hit
// (the hero's or a mercenary's), `down` when a boss's section falls (an
// enemy's death is bound to its own DieEvent in data). It follows the EnemyHealth or
// BossHealth there at run time, as the hit flash does, so the templates need
// no listeners of their own.
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Component.hpp"
#include "engine/scene/EventBase.hpp"

#include <vector>

namespace Engine {
template <class T> class TypeBuilder;
}

class BossHealth;
namespace Enemy {
class EnemyHealth;
}

class HealthSounds : public Engine::Behaviour {
public:
    void Awake() override;
    void OnDestroy() override;

    static void Describe(Engine::TypeBuilder<HealthSounds>& type);

private:
    void Play(const Engine::Ref<Engine::SoundClip>& clip);

    Engine::Ref<Engine::AudioSource> source;
    Engine::Ref<Engine::SoundClip> hit;
    Engine::Ref<Engine::SoundClip> down;

    Engine::Ref<Enemy::EnemyHealth> enemy;
    Engine::Ref<BossHealth> boss;
    Engine::ListenerId hitListener{};
    std::vector<Engine::ListenerId> sectionListeners; // the boss's sections, in order
};
