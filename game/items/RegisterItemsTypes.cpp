/*
 * Hands the registry the item types one by one, as enum, record, asset or component, each under a
 * fixed string name. Records such as PointData and ItemsPoolData are registered ahead of the
 * components whose fields hold them, and ItemVisualiser ahead of the displays built on it.
 */
#include "game/items/RegisterItemsTypes.hpp"

#include "game/combat/ArrowScript.hpp"
#include "game/items/Generator.hpp"
#include "game/items/Inventory.hpp"
#include "game/items/ItemsMove.hpp"
#include "game/items/PilePop.hpp"
#include "game/items/PlayerItemsPoint.hpp"
#include "game/items/PoolItems.hpp"
#include "game/items/VisualAnimatorInterpolator.hpp"
#include "game/items/VisualAnimatorOrbital.hpp"
#include "game/items/VisualAnimatorStack.hpp"
#include "game/items/WeaponData.hpp"

#include "engine/scene/TypeRegistry.hpp"

namespace Items {

void RegisterItemsTypes(Engine::TypeRegistry& registry) {
    // The pairs repeat the enumerators of TypeItems by hand, so a kind added or renumbered there
    // must be changed here too; BigAxe, for example, is 4 in both.
    registry.AddEnum<TypeItems>("TypeItems",
                                {{"Arrow", 0}, {"Sword", 1}, {"Chest", 2}, {"StarSmall", 3}, {"BigAxe", 4}});
    registry.AddRecord<Weapon>("Weapon");
    registry.AddAsset<WeaponData>("WeaponData");
    registry.AddRecord<ArrowData>("ArrowData");
    registry.AddComponent<Inventory>("Inventory");
    registry.AddRecord<PointData>("PointData");
    registry.AddComponent<PlayerItemsPoint>("PlayerItemsPoint");
    registry.AddComponent<ArrowScript>("ArrowScript");
    registry.AddRecord<ItemsPoolData>("ItemsPoolData");
    registry.AddComponent<PoolItems>("PoolItems");
    registry.AddComponent<ItemsMove>("ItemsMove");
    registry.AddComponent<Generator>("Generator");
    registry.AddAsset<VisualiserConfig>("VisualiserConfig");
    registry.AddRecord<ItemVisualiser::ItemSection>("ItemVisualiser.ItemSection");
    // VisualAnimatorStack and VisualAnimatorOrbital name this type as their base in their
    // Describe.
    registry.AddComponent<ItemVisualiser>("ItemVisualiser");
    registry.AddComponent<VisualAnimatorStack>("VisualAnimatorStack");
    registry.AddComponent<VisualAnimatorInterpolator>("VisualAnimatorInterpolator");
    registry.AddComponent<VisualAnimatorOrbital>("VisualAnimatorOrbital");
    registry.AddComponent<PilePop>("PilePop");
}

} // namespace Items
