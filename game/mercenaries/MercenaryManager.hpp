#pragma once
// The pool of mercenaries: all of them are made, switched off, when the scene
// starts, and hiring switches the next idle one on at a spawn point (its
// behaviour starts then). Hires are bound in scene data, for example to the
// action of a trade step.
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"

#include <cstdint>
#include <vector>

namespace Engine {
template <class T> class TypeBuilder;
}

namespace Mercenary {

class MercenaryScript;

class MercenaryManager : public Engine::Behaviour {
public:
    std::vector<Engine::Ref<MercenaryScript>> Pool; // the created mercenaries, in creation order

    void Awake() override;

    // Switches on the first idle mercenary at `spawnPos` (at SpawnPoint when
    // none is given). With every mercenary hired, nothing happens.
    void ActivateInstanse(Engine::Ref<Engine::GameObject> spawnPos);
    // The same after Delay seconds; returns at once. Several may wait at a time.
    void ActivateInstanseWithDelay(Engine::Ref<Engine::GameObject> spawnPos);
    // Bindable, and does nothing: a hired mercenary stays hired.
    void DeactivateInstanse() {}

    static void Describe(Engine::TypeBuilder<MercenaryManager>& type);

private:
    void PoolInstanses();
    Engine::Routine DelayedHire(Engine::Ref<Engine::GameObject> spawnPos);

    float Delay = 0.5f; // seconds between a delayed hire and the arrival
    Engine::Ref<Engine::GameObject> SpawnPoint;
    Engine::Ref<MercenaryScript> MercyPrefab; // the template of every pooled mercenary
    std::int32_t MercyInitialPoolSize = 5;
};

} // namespace Mercenary
