#pragma once
// The hero's carried weapons: one stack per kind, in the order in which the
// kinds first arrived. The carried-item pile follows it through the two hooks.
// Not saved: carried weapons are lost at a restart.
#include "game/items/ArrowData.hpp"

#include "engine/core/Component.hpp"
#include "engine/scene/Event.hpp"

#include <vector>

namespace Engine {
template <class T> class TypeBuilder;
}

namespace Items {

class Inventory : public Engine::Behaviour {
public:
    // Raised after items were added / removed, with the kind and the count.
    Engine::Event<TypeItems, int> ItemAddedEvent;
    Engine::Event<TypeItems, int> ItemRemovedEvent;

    // The inventory created last; every user reaches the inventory through it.
    static Engine::Ref<Inventory> instance;

    // The stacks; at most one per kind, kept even at 0.
    std::vector<ArrowData> Items;

    void Awake() override;

    // Adds to the kind's stack (its damage stays as first created) or starts a new one.
    void AddArrow(int count, int damage, TypeItems typeItems);
    // Takes from the first stack of the kind that holds at least one item.
    void RemoveArrow(TypeItems typeItems, int count);
    // Empties every stack without telling anyone.
    void ClearAll();

    static void Describe(Engine::TypeBuilder<Inventory>& type);
};

} // namespace Items
