#pragma once
// The weapon records of each item kind, kept in the WeaponData asset.
#include "game/items/TypeItems.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/scene/Asset.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {
template <class T> class TypeBuilder;
}

namespace Items {

struct Weapon {
    Engine::Ref<Engine::GameObject> prefab; // the kind's item template; nothing reads it
    TypeItems typeItems = TypeItems::Arrow;
    std::string sprite; // the kind's icon, shown by boss health bars
    // The damage of one mercenary hit; also copied into the stack when an item is handed over.
    std::int32_t damage = 0;

    static void Describe(Engine::TypeBuilder<Weapon>& type);
};

// The weapon table: one record per kind.
class WeaponData : public Engine::Asset {
public:
    std::vector<Weapon> weapons;

    // The first record of the kind, or nullptr when the table has none.
    const Weapon* FindWeapon(TypeItems kind) const;

    static void Describe(Engine::TypeBuilder<WeaponData>& type);
};

} // namespace Items
