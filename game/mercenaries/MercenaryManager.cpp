/*
 * Fills one list, Pool, in Awake and searches it at each hire. A mercenary counts as idle while
 * its object is switched off, so no separate list of free ones has to be kept in step. A delayed
 * hire waits first and then goes through the same search.
 */
#include "game/mercenaries/MercenaryManager.hpp"

#include "game/mercenaries/MercenaryScript.hpp"

#include "engine/core/Transform.hpp"
#include "engine/scene/Instantiate.hpp"
#include "engine/scene/TypeBuilder.hpp"

namespace Mercenary {

void MercenaryManager::Awake() { PoolInstanses(); }

void MercenaryManager::PoolInstanses() {
    if (!MercyPrefab) return;
    for (std::int32_t i = 0; i < MercyInitialPoolSize; ++i) {
        Engine::GameObject& made = Engine::Instantiate(MercyPrefab->GetGameObject(), Engine::Vec3(0),
                                                       Engine::kIdentityRotation, &GetTransform());
        auto* mercenary = made.GetComponent<MercenaryScript>();
        Pool.emplace_back(mercenary);
        // Every pooled mercenary may be hired and walking at once.
        if (mercenary) mercenary->AddRoutineRoom();
        made.SetActive(false);
    }
}

void MercenaryManager::ActivateInstanse(Engine::Ref<Engine::GameObject> spawnPos) {
    for (const Engine::Ref<MercenaryScript>& mercenary : Pool) {
        if (!mercenary || mercenary->GetGameObject().ActiveSelf()) continue;
        // A given point wins over SpawnPoint; with neither, the mercenary appears where it already
        // stands.
        Engine::GameObject* point = spawnPos ? spawnPos.Get() : SpawnPoint.Get();
        Engine::Transform& placed = mercenary->GetTransform();
        if (point) {
            placed.SetPosition(point->GetTransform().Position());
            placed.SetRotation(point->GetTransform().Rotation());
        }
        // Switched on after it is placed, because MercenaryScript::OnEnable chooses a target at
        // once and asks for paths, which must start from the spawn point.
        mercenary->GetGameObject().SetActive(true);
        return;
    }
}

void MercenaryManager::ActivateInstanseWithDelay(Engine::Ref<Engine::GameObject> spawnPos) {
    StartRoutine(DelayedHire(std::move(spawnPos)));
}

// The point is taken by value, so the routine holds its own reference through the wait. The idle
// mercenary is looked up after the wait, not reserved before it: two delayed hires take two
// different ones, each at its own arrival.
Engine::Routine MercenaryManager::DelayedHire(Engine::Ref<Engine::GameObject> spawnPos) {
    co_await Engine::Seconds{Delay};
    ActivateInstanse(spawnPos);
}

void MercenaryManager::Describe(Engine::TypeBuilder<MercenaryManager>& type) {
    type.Field("Delay", &MercenaryManager::Delay)
        .Field("SpawnPoint", &MercenaryManager::SpawnPoint)
        .Field("MercyPrefab", &MercenaryManager::MercyPrefab)
        .Field("MercyInitialPoolSize", &MercenaryManager::MercyInitialPoolSize)
        .Field("Pool", &MercenaryManager::Pool)
        .Operation("ActivateInstanse", &MercenaryManager::ActivateInstanse)
        .Operation("ActivateInstanseWithDelay", &MercenaryManager::ActivateInstanseWithDelay)
        .Operation("DeactivateInstanse", &MercenaryManager::DeactivateInstanse);
}

} // namespace Mercenary
