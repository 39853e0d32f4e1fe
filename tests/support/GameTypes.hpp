#pragma once
// The registry with every engine and game type, as the game's session builds
// it, and setting or reading scene-data fields by name through it.
#include "engine/RegisterEngineTypes.hpp"
#include "engine/scene/TypeRegistry.hpp"
#include "game/RegisterGameTypes.hpp"
#include "tests/support/ReflectedField.hpp"

#include <string_view>
#include <utility>

namespace TestSupport {

inline const Engine::TypeRegistry& GameTypes() {
    static Engine::TypeRegistry registry;
    static const bool registered = [] {
        Engine::RegisterEngineTypes(registry);
        Game::RegisterGameTypes(registry);
        return true;
    }();
    (void)registered;
    return registry;
}

template <class V, class Owner> void SetGameField(Owner& owner, std::string_view name, V value) {
    SetField(GameTypes(), owner, name, std::move(value));
}

template <class V, class Owner> V& GameField(Owner& owner, std::string_view name) {
    return FieldOf<V>(GameTypes(), owner, name);
}

} // namespace TestSupport
