/*
 * Keeps entries in order of registration in a vector, and beside it a map from each live object's
 * address to its slot. Retiring removes the address, then either keeps the entry with its final
 * record or erases it.
 */
#include "game/persistence/SaveRegistry.hpp"

#include "engine/base/Log.hpp"

namespace Game::SaveLoadSystem {

bool SaveRegistry::Add(ISaveable& object, const Engine::Guid& guid) {
    auto [it, added] = index_.try_emplace(&object, entries_.size());
    if (added) entries_.push_back({&object, guid, {}});
    return added;
}

void SaveRegistry::Retire(const ISaveable& object, std::optional<std::string> lastRecord) {
    auto it = index_.find(&object);
    if (it == index_.end()) return;
    std::size_t at = it->second;
    // The address may be reused by a new object, which must not find this entry.
    index_.erase(it);
    if (lastRecord) {
        entries_[at].object = nullptr;
        entries_[at].lastRecord = std::move(*lastRecord);
        return;
    }
    Engine::Log::Warning("############# SAVE SYSTEM: a destroyed object left no record; " +
                         entries_[at].guid.ToString() + " is not saved again");
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
    // Slots behind the erased one moved down: with slot 1 gone, a stored 2 must become 1.
    for (auto& [key, index] : index_)
        if (index > at) --index;
}

} // namespace Game::SaveLoadSystem
