/*
 * Finds the weapon record of an item kind by a linear scan, and names the fields of records and
 * table.
 */
#include "game/items/WeaponData.hpp"

#include "engine/scene/TypeRegistry.hpp"

namespace Items {

const Weapon* WeaponData::FindWeapon(TypeItems kind) const {
    for (const Weapon& record : weapons)
        if (record.typeItems == kind) return &record;
    // A kind without a record is an ordinary result, so callers must test the pointer.
    return nullptr;
}

void Weapon::Describe(Engine::TypeBuilder<Weapon>& type) {
    type.Field("prefab", &Weapon::prefab)
        .Field("typeItems", &Weapon::typeItems)
        .Field("sprite", &Weapon::sprite)
        .Field("damage", &Weapon::damage);
}

void WeaponData::Describe(Engine::TypeBuilder<WeaponData>& type) { type.Field("weapons", &WeaponData::weapons); }

} // namespace Items
