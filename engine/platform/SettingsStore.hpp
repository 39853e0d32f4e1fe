#pragma once
// The key-value settings store: integers under text keys, kept as a JSON
// object in one file ("settings.json" in the data folder). Values change in
// memory; Flush writes them (atomically) when something changed.
//
// A damaged or unreadable file is logged and read as empty. It is not
// touched until the game writes a value; the first flush after that keeps
// the damaged content beside it as "<file>.damaged" before replacing it.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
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

    // Writes the values when they changed since the last load or flush.
    // Returns false when the write failed (logged; the values stay to retry).
    bool Flush();

    const std::filesystem::path& File() const { return file_; }
    // Whether the last load found a file it could not read as settings.
    bool LoadedDamagedFile() const { return damaged_; }

private:
    std::filesystem::path file_;
    std::vector<std::pair<std::string, std::int32_t>> values_; // in the order the keys arrived
    bool changed_ = false;
    bool damaged_ = false;
};

} // namespace Engine
