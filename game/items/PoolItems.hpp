#pragma once
// The pools of weapon item objects, one per kind, created once when the scene
// starts. A member is free while it is switched off; lending takes the first
// free one, and an item returns by switching itself off.
#include "game/items/TypeItems.hpp"

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"

#include <cstdint>
#include <vector>

namespace Engine {
template <class T> class TypeBuilder;
}

namespace Items {

class ArrowScript;

struct ItemsPoolData {
    Engine::Ref<ArrowScript> prefabItem;             // the template of the pool's items
    std::vector<Engine::Ref<ArrowScript>> listItems; // filled at creation
    std::int32_t countItems = 0;
    TypeItems type = TypeItems::Arrow;

    static void Describe(Engine::TypeBuilder<ItemsPoolData>& type);
};

class PoolItems : public Engine::Behaviour {
public:
    void Awake() override;

    // A free item of the kind, or nullptr. Changes nothing: the caller enables
    // it and starts its flight.
    ArrowScript* GetProjectile(TypeItems type);
    // Places a free item of the kind at `position`, enables it and makes it hop
    // to `target` (the hero when ToPlayer, else a mercenary). Without a free
    // item nothing happens.
    void ActiveItem(Engine::Vec3 position, TypeItems type, bool ToPlayer, Engine::Ref<Engine::GameObject> target);
    // How many items all the pools hold.
    std::size_t Size() const;

    static void Describe(Engine::TypeBuilder<PoolItems>& type);

private:
    void SpawnTest();

    std::vector<ItemsPoolData> itemsPools;
};

} // namespace Items
