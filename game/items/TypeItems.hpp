#pragma once
// The item kinds the whole game shares. The numbers are stored in scene data.
#include <cstdint>

namespace Items {

enum class TypeItems : std::int32_t {
    Arrow = 0,     // shot with the hero's bow
    Sword = 1,     // thrown
    Chest = 2,     // a chest of coins: carried, never spent as a weapon
    StarSmall = 3, // thrown
    BigAxe = 4,    // thrown
};

} // namespace Items
