#pragma once
// The scene's one source of cloud puffs, played where an enemy shows up and
// where it goes away. Two pools (big and small clouds) are made before the
// first frame; a request moves the earliest free cloud of its size there and
// plays it. A cloud goes back to its pool by switching itself off when its
// effect ends (a setting of the effect template); the manager never does.
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/effects/ParticleEffect.hpp"

#include <cstdint>
#include <vector>

namespace Engine {
template <class T> class TypeBuilder;
}

class CloudManager : public Engine::Behaviour {
public:
    static Engine::Ref<CloudManager> instance; // set at creation

    void Awake() override;
    void Start() override;

    // Plays a big cloud at `point`'s position; nothing when every big cloud is playing.
    void ActivedParticle(const Engine::Transform& point);
    // The same with a small cloud.
    void GetSmallParticle(const Engine::Transform& point);

    static void Describe(Engine::TypeBuilder<CloudManager>& type);

private:
    using Pool = std::vector<Engine::Ref<Engine::ParticleEffect>>;
    void FillingPool(Engine::Ref<Engine::ParticleEffect>& source, Pool& pool);
    static void PlayFree(Pool& pool, const Engine::Transform& point);

    Engine::Ref<Engine::ParticleEffect> particle; // the big cloud's template
    Pool particles;
    Engine::Ref<Engine::ParticleEffect> particleSmall; // the small cloud's template
    Pool particlesSmall;
    std::int32_t amount = 0; // clouds made for each pool
};
