#pragma once
// The smallest saveable: one integer in its record, no accessors. It is
// written only after a load has registered it.
#include "engine/core/Component.hpp"
#include "engine/scene/TypeBuilder.hpp"
#include "game/persistence/Saveable.hpp"

#include <cstdint>

namespace Game::SaveLoadSystem {

struct SaveableExampleData {
    std::int32_t savingStuff = 0;
    static void Describe(Engine::TypeBuilder<SaveableExampleData>& type);
};

class SaveableExample : public Engine::Behaviour, public Saveable<SaveableExample, SaveableExampleData> {
public:
    static void Describe(Engine::TypeBuilder<SaveableExample>& type) { DescribeSaveable(type); }
};

} // namespace Game::SaveLoadSystem
