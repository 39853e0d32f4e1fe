/*
 * Awake listens to the EnemyHealth on its object or, failing that, to the BossHealth, and plays
 * the clips through one shared source. OnDestroy takes the same listeners off again, using the
 * refs and ids that Awake kept.
 */
#include "game/presentation/HealthSounds.hpp"

#include "game/combat/BossHealth.hpp"
#include "game/combat/EnemyHealth.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/scene/TypeBuilder.hpp"

void HealthSounds::Describe(Engine::TypeBuilder<HealthSounds>& type) {
    type.Field("source", &HealthSounds::source).Field("hit", &HealthSounds::hit).Field("down", &HealthSounds::down);
}

void HealthSounds::Play(const Engine::Ref<Engine::SoundClip>& clip) {
    if (Engine::AudioSource* played = source.Get()) played->PlayClip(clip);
}

void HealthSounds::Awake() {
    if (auto* health = GetGameObject().GetComponent<Enemy::EnemyHealth>()) {
        enemy = health;
        hitListener = health->HitTaken.AddListener([this] { Play(hit); });
    } else if (auto* guard = GetGameObject().GetComponent<BossHealth>()) {
        boss = guard;
        hitListener = guard->HitTaken.AddListener([this] { Play(hit); });
        for (HealthBoss& section : guard->healths)
            sectionListeners.push_back(section.DieEvent.AddListener([this] { Play(down); }));
    }
}

// The listeners hold a bare `this`, so they must be gone before the component is, or a later hit
// would call into a destroyed object.
void HealthSounds::OnDestroy() {
    if (Enemy::EnemyHealth* health = enemy.Get()) health->HitTaken.RemoveListener(hitListener);
    if (BossHealth* guard = boss.Get()) {
        guard->HitTaken.RemoveListener(hitListener);
        // Ids and sections are matched by index, so `healths` must keep its order after Awake.
        for (std::size_t i = 0; i < sectionListeners.size() && i < guard->healths.size(); ++i)
            guard->healths[i].DieEvent.RemoveListener(sectionListeners[i]);
    }
}
