#pragma once
// The saveable contract: an object whose state survives restarts. It carries
// an identity (a GUID kept as text in its `ID`) and keeps all of its saved
// state in one record, `_Data`, which it writes as JSON text and replaces
// from JSON text. Saveable.hpp holds the implementation every class shares.
#include "engine/base/Guid.hpp"

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Game::SaveLoadSystem {

// Writing a GUID over an `ID` that holds text which is not a GUID.
class GuidFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A record that reads but holds a value the game cannot live with (a speed
// that would carry the hero off the world); the message names the field.
class InvalidRecordError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ISaveable {
public:
    virtual ~ISaveable();

    // The object's name, as its scene or asset data names it.
    virtual std::string name() const = 0;
    // `ID` parsed; the all-zero GUID when `ID` is empty or not a GUID.
    virtual Engine::Guid GUID() const = 0;
    // Gives the object an identity only if it has none (empty `ID`, or the
    // all-zero GUID); throws GuidFormatError, leaving `ID`, when `ID` is not a GUID.
    virtual void GUID(const Engine::Guid& value) = 0;
    // `ID` becomes the text form of `newGUID`, whatever it held.
    virtual void RegenerateGUID(const Engine::Guid& newGUID) = 0;
    // The JSON form of `_Data`.
    virtual std::string SaveData() = 0;
    // Replaces `_Data` with a new record read from `data`, then registers the
    // object; throws Engine::RecordJsonError, changing nothing, when `data`
    // is not the JSON form of the record, and InvalidRecordError when it is
    // but a value breaks what the class holds true of its record.
    virtual void LoadData(std::string_view data) = 0;

protected:
    ISaveable() = default;
    ISaveable(const ISaveable&) = default;
    ISaveable& operator=(const ISaveable&) = default;
};

class ISaveableRegistrator {
public:
    // Marks `stuff` for saving: hands it to SaveManager::Instanse when it has
    // an identity. Without a save manager, or without an identity, nothing happens.
    static void Registrate(ISaveable& stuff);
};

namespace detail {
// Whether the save manager keeps `saveable` in its registry now.
bool IsRegistered(const ISaveable& saveable);
// The registry keeps `lastRecord` for a registered object that is being
// destroyed, and writes it at every later save (nullopt: the record is lost).
void Retire(const ISaveable& saveable, std::optional<std::string> lastRecord);
} // namespace detail

} // namespace Game::SaveLoadSystem
