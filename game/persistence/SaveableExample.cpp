/*
 * Describes the record's single integer to the type builder under "savingStuff".
 */
#include "game/persistence/SaveableExample.hpp"

namespace Game::SaveLoadSystem {

void SaveableExampleData::Describe(Engine::TypeBuilder<SaveableExampleData>& type) {
    type.Field("savingStuff", &SaveableExampleData::savingStuff);
}

} // namespace Game::SaveLoadSystem
