/*
 * Links saveables to the live SaveManager through Instanse; without a manager, registering and
 * retiring do nothing and IsRegistered answers false.
 */
#include "game/persistence/ISaveable.hpp"

#include "game/persistence/SaveManager.hpp"

namespace Game::SaveLoadSystem {

// The derived parts are already destroyed here, so SaveData cannot be asked for a last record.
ISaveable::~ISaveable() { detail::Retire(*this, std::nullopt); }

void ISaveableRegistrator::Registrate(ISaveable& stuff) {
    if (stuff.GUID().IsEmpty()) return;
    if (SaveManager* manager = SaveManager::Instanse.Get()) manager->AddDirtyObject(stuff);
}

bool detail::IsRegistered(const ISaveable& saveable) {
    SaveManager* manager = SaveManager::Instanse.Get();
    return manager && manager->Registry().Contains(saveable);
}

void detail::Retire(const ISaveable& saveable, std::optional<std::string> lastRecord) {
    if (SaveManager* manager = SaveManager::Instanse.Get())
        manager->DirtyObjects.Retire(saveable, std::move(lastRecord));
}

} // namespace Game::SaveLoadSystem
