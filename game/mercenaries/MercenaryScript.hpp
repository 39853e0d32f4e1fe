#pragma once
// A hired mercenary. For now only what the weapon generators and the item
// hand-over talk to; the walking, targeting, throwing and chest carrying come
// with the mercenary behaviour later.
#include "game/items/ArrowData.hpp"

#include "engine/core/Component.hpp"

namespace Engine {
template <class T> class TypeBuilder;
}

namespace Mercenary {

class MercenaryScript : public Engine::Behaviour {
public:
    Items::ArrowData arrowData; // the weapon in hand
    bool haveWeapon = false;    // holds one weapon item
    Items::TypeItems typeItems = Items::TypeItems::Arrow; // the kind its chosen enemy needs

    // Hands a weapon item over: it replaces whatever the mercenary held.
    void AddWeapon(int count, int damage, Items::TypeItems typeItems);

    static void Describe(Engine::TypeBuilder<MercenaryScript>& type);
};

} // namespace Mercenary
