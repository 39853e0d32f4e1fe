#pragma once
// The advert chest itself: the hero touching it opens the reward panel, the
// chest vanishes and the hero stands still.
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"

namespace Engine {
template <class T> class TypeBuilder;
}

namespace ADS {

class ADSChestManager;

class ChestADS : public Engine::Behaviour {
public:
    void OnTriggerEnter(Engine::GameObject& other) override;

    static void Describe(Engine::TypeBuilder<ChestADS>& type);

private:
    Engine::Ref<ADSChestManager> manager;
};

} // namespace ADS
