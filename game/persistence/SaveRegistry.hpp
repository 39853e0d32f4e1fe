#pragma once
// The save manager's registry: every saveable that registered, each once,
// compared by object identity, with the GUID it had when it first registered,
// in the order of first registration. Nothing is ever removed: an object that
// is destroyed leaves its last record behind, which is written in its place.
#include "engine/base/Guid.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace Game::SaveLoadSystem {

class ISaveable;

class SaveRegistry {
public:
    struct Entry {
        ISaveable* object; // nullptr once destroyed
        Engine::Guid guid;
        std::string lastRecord; // for destroyed objects
    };

    // Adds `object` under `guid` unless it is in already. Returns whether it was added.
    bool Add(ISaveable& object, const Engine::Guid& guid);
    bool Contains(const ISaveable& object) const { return index_.contains(&object); }
    // The destroyed object's entry keeps `lastRecord`; without one the entry is dropped.
    void Retire(const ISaveable& object, std::optional<std::string> lastRecord);

    const std::vector<Entry>& Entries() const { return entries_; }
    std::size_t Count() const { return entries_.size(); }

private:
    std::vector<Entry> entries_;
    std::unordered_map<const ISaveable*, std::size_t> index_;
};

} // namespace Game::SaveLoadSystem
