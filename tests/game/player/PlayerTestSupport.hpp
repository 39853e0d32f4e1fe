#pragma once
// What the player-control tests share: the registry with the game's types,
// setting scene-data fields by their names, and stepping frames.
#include "engine/animation/Animator.hpp"
#include "engine/core/World.hpp"
#include "engine/scene/AssetStore.hpp"
#include "engine/RegisterEngineTypes.hpp"
#include "engine/scene/TypeRegistry.hpp"
#include "engine/ui/PointerHandlers.hpp"
#include "game/combat/RegisterCombatTypes.hpp"
#include "game/player/PlayerStatsConfig.hpp"
#include "game/player/RegisterPlayerTypes.hpp"
#include "tests/support/ReflectedField.hpp"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace PlayerTest {

inline const Engine::TypeRegistry& Registry() {
    static Engine::TypeRegistry registry;
    static const bool registered = [] {
        Engine::RegisterEngineTypes(registry);
        RegisterCombatTypes(registry);
        RegisterPlayerTypes(registry);
        return true;
    }();
    (void)registered;
    return registry;
}

// Sets a field of a registered component or asset by its scene-data name, as the loader does.
template <class V, class Owner> void SetField(Owner& owner, std::string_view name, V value) {
    TestSupport::SetField(Registry(), owner, name, std::move(value));
}

// Reads a field the same way (run-time state that the state dump also shows).
template <class V, class Owner> V GetField(Owner& owner, std::string_view name) {
    return TestSupport::FieldOf<V>(Registry(), owner, name);
}

// The hero's animator: the walking floats, the running flag and an attack trigger.
inline Engine::Animator& AddHeroAnimator(Engine::GameObject& hero) {
    auto& store = hero.GetWorld().System<Engine::AssetStore>();
    auto* controller = store.Find<Engine::AnimatorController>("Hero");
    if (!controller) {
        auto made = std::make_unique<Engine::AnimatorController>();
        made->SetName("Hero");
        using Type = Engine::AnimatorParameterType;
        for (auto [name, type] : {std::pair{"Vertical", Type::Float}, std::pair{"Horizontal", Type::Float},
                                  std::pair{"runMultiplier", Type::Float}, std::pair{"Run", Type::Bool},
                                  std::pair{"Attack", Type::Trigger}})
            made->parameters.push_back({name, Engine::StringToHash(name), type, 0, false});
        Engine::AnimatorState idle;
        idle.name = "Idle";
        idle.hash = Engine::StringToHash(idle.name);
        made->states.push_back(std::move(idle));
        controller = static_cast<Engine::AnimatorController*>(&store.Add(std::move(made)));
    }
    return hero.AddComponent<Engine::Animator>(controller);
}

// A stats table with a default row and upgrade rows, loaded into the world's asset store.
inline Player::PlayerStatsConfig& AddStats(Engine::World& world, Player::PlayerStatsConfig::Stat defaultStat,
                                           std::vector<Player::PlayerStatsConfig::Stat> rows = {},
                                           std::string id = "") {
    auto stats = std::make_unique<Player::PlayerStatsConfig>();
    stats->SetName("HeroStats");
    SetField(*stats, "DefaultStat", defaultStat);
    SetField(*stats, "Stats", std::move(rows));
    SetField(*stats, "ID", std::move(id));
    auto& added = static_cast<Player::PlayerStatsConfig&>(world.System<Engine::AssetStore>().Add(std::move(stats)));
    return added;
}

// A pointer event at a screen point, as the user interface hands it to handlers.
inline Engine::PointerEventData At(Engine::Vec2 position) {
    Engine::PointerEventData data;
    data.position = position;
    data.pressPosition = position;
    return data;
}

inline void StepFrames(Engine::World& world, int frames, float dt) {
    for (int i = 0; i < frames; ++i) world.Step(dt);
}

} // namespace PlayerTest
