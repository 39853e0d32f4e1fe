/*
 * Fills each pool with copies of its template on waking, then lends them by kind. The active flag
 * is the only record of a loan, so GetProjectile returns the same item again until somebody
 * enables it; ActiveItem does so itself before starting the hop.
 */
#include "game/items/PoolItems.hpp"

#include "game/combat/ArrowScript.hpp"
#include "game/items/ItemsMove.hpp"

#include "engine/scene/Instantiate.hpp"
#include "engine/scene/TypeRegistry.hpp"

namespace Items {

void PoolItems::Awake() { SpawnTest(); }

void PoolItems::SpawnTest() {
    for (ItemsPoolData& pool : itemsPools) {
        // A pool without a template gets no copies here, though its kind can still match in
        // GetProjectile.
        if (!pool.prefabItem) continue;
        for (std::int32_t i = 0; i < pool.countItems; ++i) {
            ArrowScript& item = Engine::Instantiate(*pool.prefabItem, &GetTransform());
            // Switched off at once, since GetProjectile passes over active items as lent.
            item.GetGameObject().SetActive(false);
            pool.listItems.emplace_back(item);
        }
    }
}

std::size_t PoolItems::Size() const {
    std::size_t size = 0;
    for (const ItemsPoolData& pool : itemsPools) size += pool.listItems.size();
    return size;
}

ArrowScript* PoolItems::GetProjectile(TypeItems type) {
    // Only the first pool of a kind ever lends.
    for (ItemsPoolData& pool : itemsPools) {
        if (pool.type != type) continue;
        for (auto& item : pool.listItems)
            if (item && !item->GetGameObject().ActiveSelf()) return item.Get();
        // The search ends here even when a later pool has the same kind. With two Arrow pools of 3
        // and 5 items, Size gives 8 but at most 3 are lent.
        return nullptr;
    }
    return nullptr;
}

void PoolItems::ActiveItem(Engine::Vec3 position, TypeItems type, bool ToPlayer,
                           Engine::Ref<Engine::GameObject> target) {
    ArrowScript* item = GetProjectile(type);
    if (!item) return;
    auto* hop = item->GetGameObject().GetComponent<ItemsMove>();
    // Leaving before the item is enabled keeps it free.
    if (!hop) return; // an item template without a hop cannot be a pickup
    Engine::Transform& t = item->GetTransform();
    t.SetRotation(Engine::kIdentityRotation);
    t.SetPosition(position);
    item->GetGameObject().SetActive(true);
    hop->Jump(ToPlayer, std::move(target));
}

void ItemsPoolData::Describe(Engine::TypeBuilder<ItemsPoolData>& type) {
    type.Field("prefabItem", &ItemsPoolData::prefabItem)
        .Field("listItems", &ItemsPoolData::listItems)
        .Field("countItems", &ItemsPoolData::countItems)
        .Field("type", &ItemsPoolData::type);
}

void PoolItems::Describe(Engine::TypeBuilder<PoolItems>& type) { type.Field("itemsPools", &PoolItems::itemsPools); }

} // namespace Items
