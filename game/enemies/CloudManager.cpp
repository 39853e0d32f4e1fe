/*
 * Builds both cloud pools in Start with FillingPool and serves both kinds of request through
 * PlayFree, so the two sizes differ only in template and pool. The active flag of a cloud's object
 * is the only mark of being in use.
 */
#include "game/enemies/CloudManager.hpp"

#include "engine/scene/Instantiate.hpp"
#include "engine/scene/TypeBuilder.hpp"

Engine::Ref<CloudManager> CloudManager::instance;

void CloudManager::Awake() { instance = this; }

void CloudManager::Start() {
    FillingPool(particle, particles);
    FillingPool(particleSmall, particlesSmall);
}

void CloudManager::FillingPool(Engine::Ref<Engine::ParticleEffect>& source, Pool& pool) {
    if (!source) return;
    // A negative amount counts as zero here, since cast to an unsigned size it would become huge.
    // Clouds already listed in the pool stay, and the new ones go after them.
    pool.reserve(pool.size() + static_cast<std::size_t>(amount > 0 ? amount : 0));
    for (std::int32_t i = 0; i < amount; ++i) {
        Engine::ParticleEffect& cloud = Engine::Instantiate(*source, &GetTransform());
        cloud.GetGameObject().SetActive(false);
        pool.emplace_back(cloud);
    }
}

void CloudManager::PlayFree(Pool& pool, const Engine::Transform& point) {
    for (auto& cloud : pool) {
        // Skips destroyed clouds as well as playing ones.
        if (!cloud || cloud->GetGameObject().ActiveSelf()) continue;
        cloud->GetTransform().SetPosition(point.Position());
        cloud->GetGameObject().SetActive(true);
        cloud->Play();
        return;
    }
}

void CloudManager::ActivedParticle(const Engine::Transform& point) { PlayFree(particles, point); }

void CloudManager::GetSmallParticle(const Engine::Transform& point) { PlayFree(particlesSmall, point); }

void CloudManager::Describe(Engine::TypeBuilder<CloudManager>& type) {
    type.Field("particle", &CloudManager::particle)
        .Field("particles", &CloudManager::particles)
        .Field("particleSmall", &CloudManager::particleSmall)
        .Field("particlesSmall", &CloudManager::particlesSmall)
        .Field("amount", &CloudManager::amount);
}
