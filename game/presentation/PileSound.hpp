#pragma once
// The sound of an item landing on the pile on the hero's back: the source
// plays a little higher for every item the hero carries, as the pop sits
// higher on a taller pile, `semitonesPerItem` each, up to `highestPitch`.
// Bound to the inventory's ItemAddedEvent beside the pile's pop.
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Component.hpp"
#include "game/items/Inventory.hpp"

namespace Engine {
template <class T> class TypeBuilder;
}

class PileSound : public Engine::Behaviour {
public:
    void Play();
    // The pitch for a pile of `carried` items.
    float PitchFor(int carried) const;

    static void Describe(Engine::TypeBuilder<PileSound>& type);

private:
    Engine::Ref<Engine::AudioSource> source;
    Engine::Ref<Items::Inventory> inventory;
    float semitonesPerItem = 0.3f;
    float highestPitch = 2;
};
