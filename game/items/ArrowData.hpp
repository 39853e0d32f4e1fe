#pragma once
// A stack of items of one kind: the hero's inventory holds several, a
// mercenary holds one.
#include "game/items/TypeItems.hpp"

#include <cstdint>

namespace Engine {
template <class T> class TypeBuilder;
}

namespace Items {

struct ArrowData {
    std::int32_t amount = 0;
    // The kind's damage when the stack was created; carried along, never read back.
    std::int32_t damage = 0;
    TypeItems typeItems = TypeItems::Arrow;

    ArrowData() = default;
    ArrowData(std::int32_t amount, std::int32_t damage, TypeItems typeItems)
        : amount(amount), damage(damage), typeItems(typeItems) {}

    static void Describe(Engine::TypeBuilder<ArrowData>& type);
};

} // namespace Items
