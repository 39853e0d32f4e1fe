#pragma once
// Small pieces the item tests share: a world stepping one physics step per
// frame, a weapon table, an item object, a carrier that walks on its own, and
// setting scene-data fields by name the way the scene loader does.
#include "game/combat/ArrowScript.hpp"
#include "game/items/ItemsMove.hpp"
#include "game/items/RegisterItemsTypes.hpp"
#include "game/items/WeaponData.hpp"
#include "game/mercenaries/RegisterMercenaryTypes.hpp"

#include "engine/core/World.hpp"
#include "engine/RegisterEngineTypes.hpp"
#include "engine/scene/SceneLoader.hpp"
#include "engine/scene/TypeRegistry.hpp"
#include "tests/support/ReflectedField.hpp"

#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

namespace ItemTest {

inline const Engine::TypeRegistry& Registry() {
    static Engine::TypeRegistry registry;
    static const bool registered = [] {
        Engine::RegisterEngineTypes(registry);
        Items::RegisterItemsTypes(registry);
        Mercenary::RegisterMercenaryTypes(registry);
        return true;
    }();
    (void)registered;
    return registry;
}

// Instancing (the pools, the pile) clones through the registry.
inline void UseRegistry(Engine::World& world) { world.System<Engine::SceneLoader>().Configure(Registry(), {}); }

// Sets a registered field of a component, asset or record by its scene-data name.
template <class V, class Owner> void SetField(Owner& owner, std::string_view name, V value) {
    TestSupport::SetField(Registry(), owner, name, std::move(value));
}

// One physics step per frame: 0.02 s.
constexpr float kStep = Engine::Time::kDefaultFixedDeltaTime;

inline void StepFrames(Engine::World& world, int frames, float dt = kStep) {
    for (int i = 0; i < frames; ++i) world.Step(dt);
}

inline void FillWeapons(Items::WeaponData& table) {
    table.weapons = {
        {{}, Items::TypeItems::Arrow, "arrow", 1},
        {{}, Items::TypeItems::Sword, "sword", 3},
        {{}, Items::TypeItems::BigAxe, "axe", 5},
    };
}

// An item object of a kind, as the pools hold them (ArrowScript + ItemsMove).
inline Items::ArrowScript& MakeItem(Engine::World& world, Items::WeaponData& table, Items::TypeItems kind,
                                    Engine::Transform* holder = nullptr) {
    Engine::GameObject& object = holder ? world.CreateGameObject("Item", *holder) : world.CreateGameObject("Item");
    auto& item = object.AddComponent<Items::ArrowScript>();
    item.weapon = &table;
    item.typeItems = kind;
    object.AddComponent<Items::ItemsMove>();
    return item;
}

// Moves its object by `velocity` every physics step.
class Walker : public Engine::Behaviour {
public:
    Engine::Vec3 velocity{0};
    void FixedUpdate() override { GetTransform().SetPosition(GetTransform().Position() + velocity); }
};

} // namespace ItemTest
