#pragma once
// A hired mercenary. For now only what the weapon generators and the item
// hand-over talk to; the walking, targeting, throwing and chest carrying come
// with the mercenary behaviour later.
#include "game/items/ArrowData.hpp"

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"

namespace Engine {
template <class T> class TypeBuilder;
}

namespace Mercenary {

class MercenaryScript : public Engine::Behaviour {
public:
    Items::ArrowData arrowData; // the weapon in hand
    bool haveWeapon = false;    // holds one weapon item
    Items::TypeItems typeItems = Items::TypeItems::Arrow; // the kind its chosen enemy needs
    bool haveChest = false; // carries a chest (set by the chest that it picks up)
    Engine::Ref<Engine::GameObject> pointThrow; // where it holds a chest

    // Decides what to do next; the walking comes with the mercenary behaviour.
    void ChooseTarget() {}

    // Hands a weapon item over: it replaces whatever the mercenary held.
    void AddWeapon(int count, int damage, Items::TypeItems typeItems);

    static void Describe(Engine::TypeBuilder<MercenaryScript>& type);
};

} // namespace Mercenary
