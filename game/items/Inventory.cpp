/*
 * Finds a stack by a linear search for its kind, changes the amount and then raises the matching
 * hook, so a listener that reads Items already sees the new amount. Waking publishes the object
 * through instance, which has to happen before other code reaches for it.
 */
#include "game/items/Inventory.hpp"

#include "engine/scene/TypeRegistry.hpp"

#include <algorithm>

namespace Items {

Engine::Ref<Inventory> Inventory::instance;

void Inventory::Awake() { instance = this; }

void Inventory::AddArrow(int count, int damage, TypeItems typeItems) {
    auto stack = std::find_if(Items.begin(), Items.end(), [&](const ArrowData& s) { return s.typeItems == typeItems; });
    if (stack != Items.end()) {
        stack->amount += count;
    } else {
        Items.emplace_back(count, damage, typeItems);
    }
    ItemAddedEvent.Invoke(typeItems, count);
}

void Inventory::RemoveArrow(TypeItems typeItems, int count) {
    auto stack = std::find_if(Items.begin(), Items.end(),
                              [&](const ArrowData& s) { return s.typeItems == typeItems && s.amount >= 1; });
    // An empty or absent stack ends the call without raising the hook.
    if (stack == Items.end()) return;
    // No floor at 0: the attack only ever removes 1 from a stack that holds one.
    stack->amount -= count;
    ItemRemovedEvent.Invoke(typeItems, count);
}

void Inventory::ClearAll() {
    // The stacks themselves stay, so a later AddArrow refills them in the same order and with the
    // damage first stored.
    for (ArrowData& stack : Items) stack.amount = 0;
}

void Inventory::Describe(Engine::TypeBuilder<Inventory>& type) {
    type.Field("ItemAddedEvent", &Inventory::ItemAddedEvent)
        .Field("ItemRemovedEvent", &Inventory::ItemRemovedEvent)
        .Field("Items", &Inventory::Items)
        .Operation("AddArrow", &Inventory::AddArrow)
        .Operation("RemoveArrow", &Inventory::RemoveArrow)
        .Operation("ClearAll", &Inventory::ClearAll);
}

} // namespace Items
