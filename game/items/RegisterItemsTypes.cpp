#include "game/items/RegisterItemsTypes.hpp"

#include "game/combat/ArrowScript.hpp"
#include "game/items/Inventory.hpp"
#include "game/items/ItemsMove.hpp"
#include "game/items/PlayerItemsPoint.hpp"
#include "game/items/WeaponData.hpp"

#include "engine/scene/TypeRegistry.hpp"

namespace Items {

void RegisterItemsTypes(Engine::TypeRegistry& registry) {
    registry.AddEnum<TypeItems>("TypeItems", {{"Arrow", 0}, {"Sword", 1}, {"Chest", 2}, {"StarSmall", 3}, {"BigAxe", 4}});
    registry.AddRecord<Weapon>("Weapon");
    registry.AddAsset<WeaponData>("WeaponData");
    registry.AddRecord<ArrowData>("ArrowData");
    registry.AddComponent<Inventory>("Inventory");
    registry.AddRecord<PointData>("PointData");
    registry.AddComponent<PlayerItemsPoint>("PlayerItemsPoint");
    registry.AddComponent<ArrowScript>("ArrowScript");
    registry.AddComponent<ItemsMove>("ItemsMove");
}

} // namespace Items
