#pragma once
// The key-value settings store: integers under text keys, kept as a JSON
// object in one file ("settings.json" in the data folder). Values change in
// memory; Flush writes them (atomically) when something changed.
//
// A damaged or unreadable file is logged and read as empty. It is not
// touched until the game writes a value; the first flush after that moves it
// aside ("<file>.damaged", or ".unreadable" for one that could not be read;
// numbered when taken) before writing the new one. Something that is not a
// regular file under the name is logged and taken as no file.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Engine {

class SettingsStore {
public:
    // A store that lives in memory only (no data folder).
    SettingsStore() = default;
    // A store kept in `file`; call Load to read it.
    explicit SettingsStore(std::filesystem::path file) : file_(std::move(file)) {}

    // Reads the file; a missing file is an empty store. Drops unsaved values.
    void Load();

    bool HasKey(std::string_view key) const;
    std::optional<std::int32_t> GetInt(std::string_view key) const;
    std::int32_t GetInt(std::string_view key, std::int32_t fallback) const;
    void SetInt(std::string_view key, std::int32_t value);
    // An on/off switch kept as 1 or 0; a missing key reads as `fallback`, and
    // so does any other value, with one log line naming the key and the value.
    bool GetSwitch(std::string_view key, bool fallback) const;

    // Writes the values when they changed since the last load or flush.
    // Returns false when the write failed (logged; the values stay to retry).
    bool Flush();

    const std::filesystem::path& File() const { return file_; }
    // Whether the last load found a file it could not read as settings.
    bool LoadedDamagedFile() const { return damaged_; }

private:
    std::filesystem::path file_;
    std::vector<std::pair<std::string, std::int32_t>> values_; // in the order the keys arrived
    std::unordered_map<std::string, std::size_t> index_;       // key -> place in values_
    bool changed_ = false;
    bool damaged_ = false;
    // What the file at `file_` is kept as before it is replaced: "damaged",
    // "unreadable", or empty when it can simply be replaced.
    std::string keepAs_;
};

} // namespace Engine
