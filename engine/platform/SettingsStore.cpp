/*
 * Keeps integer settings in memory and moves them to and from one JSON file. Load resets the
 * store, then takes either all of the file's entries or none; SetInt marks the store changed, and
 * Flush writes only then. Two flags carry the state between these calls: damaged_, set by Load,
 * makes the next writing Flush move the bad file aside first.
 */
#include "engine/platform/SettingsStore.hpp"

#include "engine/core/Log.hpp"
#include "engine/platform/Files.hpp"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>

namespace Engine {

namespace {

using Json = nlohmann::ordered_json;

// The values of a settings file, or the reason it is not one.
struct Parsed {
    std::vector<std::pair<std::string, std::int32_t>> values;
    std::string error;
};

Parsed Parse(const std::vector<std::uint8_t>& bytes) {
    Parsed parsed;
    // The last argument turns exceptions off, so bad text gives a discarded value to test instead
    // of a throw.
    Json json = Json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (json.is_discarded()) {
        parsed.error = "is not JSON";
        return parsed;
    }
    if (!json.is_object()) {
        parsed.error = "is not a JSON object of keys and integers";
        return parsed;
    }
    for (auto& [key, value] : json.items()) {
        // The type test comes first, so 1.0 and true are refused; 3000000000 is an integer but
        // lies above 2147483647, so it is refused too.
        bool fits = value.is_number_integer() && value >= std::numeric_limits<std::int32_t>::min() &&
                    value <= std::numeric_limits<std::int32_t>::max();
        if (!fits) {
            // One bad entry empties the whole result, so Load never takes over half a file.
            parsed.values.clear();
            parsed.error = "key \"" + key + "\" holds " + value.dump() + ", not a 32-bit integer";
            return parsed;
        }
        parsed.values.emplace_back(key, value.get<std::int32_t>());
    }
    return parsed;
}

} // namespace

void SettingsStore::Load() {
    values_.clear();
    changed_ = false;
    damaged_ = false;
    if (file_.empty()) return;
    Files::ReadResult read = Files::ReadAllBytes(file_);
    // A missing file leaves damaged_ false: there is nothing to preserve, and the first flush
    // simply creates it.
    if (read.status == Files::ReadStatus::Missing) return;
    if (read.status == Files::ReadStatus::Failed) {
        damaged_ = true;
        Log::Error("settings: " + read.error + "; starting with empty settings");
        return;
    }
    Parsed parsed = Parse(read.bytes);
    if (!parsed.error.empty()) {
        damaged_ = true;
        Log::Error("settings: " + file_.string() + " " + parsed.error + "; starting with empty settings");
        return;
    }
    values_ = std::move(parsed.values);
}

bool SettingsStore::HasKey(std::string_view key) const { return GetInt(key).has_value(); }

std::optional<std::int32_t> SettingsStore::GetInt(std::string_view key) const {
    auto it = std::find_if(values_.begin(), values_.end(), [&](auto& entry) { return entry.first == key; });
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

std::int32_t SettingsStore::GetInt(std::string_view key, std::int32_t fallback) const {
    return GetInt(key).value_or(fallback);
}

void SettingsStore::SetInt(std::string_view key, std::int32_t value) {
    // Set even when the value equals the old one, so the next Flush writes the file anyway.
    changed_ = true;
    auto it = std::find_if(values_.begin(), values_.end(), [&](auto& entry) { return entry.first == key; });
    if (it != values_.end()) it->second = value;
    else values_.emplace_back(std::string(key), value);
}

bool SettingsStore::Flush() {
    if (!changed_ || file_.empty()) return true;
    if (damaged_) {
        std::filesystem::path kept = file_;
        kept += ".damaged";
        std::error_code error;
        std::filesystem::rename(file_, kept, error);
        // A failed rename matters only while the file is still there; if it has vanished, there is
        // nothing to keep and writing can go on.
        if (error && Files::Exists(file_)) {
            Log::Error("settings: cannot keep the damaged " + file_.string() + " as " + kept.string() + ": " +
                       error.message() + "; not replacing it");
            return false;
        }
        if (!error) Log::Warning("settings: the damaged " + file_.string() + " is kept as " + kept.string());
        // Cleared before the write, so a retry after a failed write does not try to move the file
        // again.
        damaged_ = false;
    }
    Json json = Json::object();
    for (auto& [key, value] : values_) json[key] = value;
    // ensure_ascii keeps the file readable whatever bytes a key holds; a key
    // that is not UTF-8 is written with replacement characters rather than failing.
    std::string text = json.dump(2, ' ', true, Json::error_handler_t::replace) + "\n";
    if (!Files::WriteAllText(file_, text)) return false;
    changed_ = false;
    return true;
}

} // namespace Engine
