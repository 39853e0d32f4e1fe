#include "engine/base/SettingsStore.hpp"

#include "engine/base/Log.hpp"
#include "engine/base/Files.hpp"
#include "engine/base/JsonText.hpp"

#include <limits>
#include <nlohmann/json.hpp>

namespace Engine {

namespace {

using Json = nlohmann::json;
using Values = std::vector<std::pair<std::string, std::int32_t>>;
using Index = std::unordered_map<std::string, std::size_t>;

// At most this much of a key or a number goes into a message.
constexpr std::size_t kQuotedLength = 40;

std::string Quote(std::string_view text) {
    if (text.size() <= kQuotedLength) return std::string(text);
    return std::string(text.substr(0, kQuotedLength)) + "...";
}

// Reads one flat object of keys and 32-bit integers as the parser walks the
// text, so that the first value of another kind (an array, an object nested
// however deep) stops the read at once and nothing is ever built for it.
class SettingsReader : public nlohmann::json_sax<Json> {
public:
    SettingsReader(Values& values, Index& index) : values_(values), index_(index) {}

    std::string error;

    bool null() override { return Refuse("null"); }
    bool boolean(bool) override { return Refuse("a true or false"); }
    bool number_integer(number_integer_t value) override { return Take(value, std::to_string(value)); }
    bool number_unsigned(number_unsigned_t value) override {
        // An unsigned value above 2^63 - 1 must not wrap into the signed range.
        if (value > static_cast<number_unsigned_t>(std::numeric_limits<std::int32_t>::max()))
            return Refuse(std::to_string(value));
        return Take(static_cast<std::int64_t>(value), std::to_string(value));
    }
    bool number_float(number_float_t, const string_t& text) override { return Refuse(Quote(text)); }
    bool string(string_t&) override { return Refuse("a string"); }
    bool binary(binary_t&) override { return Refuse("binary data"); }
    bool start_object(std::size_t) override {
        if (opened_) return Refuse("an object");
        opened_ = true;
        return true;
    }
    bool key(string_t& key) override {
        key_ = key;
        return true;
    }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override {
        if (!opened_) return Fail("is not a JSON object of keys and integers");
        return Refuse("an array");
    }
    bool end_array() override { return true; }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) override {
        return Fail("is not JSON (at byte " + std::to_string(position) + ")");
    }

private:
    bool Fail(std::string why) {
        error = std::move(why);
        return false;
    }
    bool Refuse(const std::string& what) {
        if (!opened_) return Fail("is not a JSON object of keys and integers");
        return Fail("key \"" + Quote(key_) + "\" holds " + what + ", not a 32-bit integer");
    }
    bool Take(std::int64_t value, const std::string& text) {
        if (!opened_) return Fail("is not a JSON object of keys and integers");
        if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
            return Refuse(text);
        auto [it, added] = index_.try_emplace(key_, values_.size());
        // A repeated key keeps its first place and takes the last value, as JSON readers do.
        if (added) values_.emplace_back(key_, static_cast<std::int32_t>(value));
        else values_[it->second].second = static_cast<std::int32_t>(value);
        return true;
    }

    Values& values_;
    Index& index_;
    std::string key_;
    bool opened_ = false;
};

struct Settings {
    Values values;
    Index index;
};

// The values of a settings file, or the reason it is not one.
Result<Settings> Parse(const std::vector<std::uint8_t>& bytes) {
    Settings settings;
    SettingsReader reader(settings.values, settings.index);
    if (!Json::sax_parse(bytes.begin(), bytes.end(), &reader))
        return Failure{reader.error.empty() ? "is not JSON" : reader.error};
    return settings;
}

} // namespace

void SettingsStore::Load() {
    values_.clear();
    index_.clear();
    changed_ = false;
    damaged_ = false;
    keepAs_.clear();
    if (file_.empty()) return;
    Files::ReadResult read = Files::ReadAllBytes(file_);
    if (!read) {
        if (read.Kind() == Files::NotRead::Missing) return;
        if (read.Kind() == Files::NotRead::Failed) {
            damaged_ = true;
            keepAs_ = "unreadable";
        }
        Log::Error("settings: " + read.Error() + "; starting with empty settings");
        return;
    }
    Result<Settings> parsed = Parse(*read);
    if (!parsed) {
        damaged_ = true;
        keepAs_ = "damaged";
        Log::Error("settings: " + file_.string() + " " + parsed.Error() + "; starting with empty settings");
        return;
    }
    values_ = std::move(parsed->values);
    index_ = std::move(parsed->index);
}

bool SettingsStore::HasKey(std::string_view key) const { return GetInt(key).has_value(); }

std::optional<std::int32_t> SettingsStore::GetInt(std::string_view key) const {
    auto it = index_.find(std::string(key));
    if (it == index_.end()) return std::nullopt;
    return values_[it->second].second;
}

std::int32_t SettingsStore::GetInt(std::string_view key, std::int32_t fallback) const {
    return GetInt(key).value_or(fallback);
}

bool SettingsStore::GetSwitch(std::string_view key, bool fallback) const {
    std::optional<std::int32_t> value = GetInt(key);
    if (!value) return fallback;
    if (*value == 1 || *value == 0) return *value == 1;
    Log::Warning("settings: " + std::string(key) + " holds " + std::to_string(*value) +
                 ", which is neither 1 nor 0; it is taken as " + (fallback ? "1 (on)" : "0 (off)"));
    return fallback;
}

void SettingsStore::SetInt(std::string_view key, std::int32_t value) {
    changed_ = true;
    auto [it, added] = index_.try_emplace(std::string(key), values_.size());
    if (added) values_.emplace_back(std::string(key), value);
    else values_[it->second].second = value;
}

bool SettingsStore::Flush() {
    if (!changed_ || file_.empty()) return true;
    if (!keepAs_.empty()) {
        Result<std::filesystem::path> kept = Files::MoveAside(file_, keepAs_);
        if (!kept && Files::Exists(file_)) {
            Log::Error("settings: cannot keep the " + keepAs_ + " " + file_.string() + ": " + kept.Error() +
                       "; not replacing it");
            return false;
        }
        if (kept) Log::Warning("settings: the " + keepAs_ + " " + file_.string() + " is kept as " + kept->string());
        keepAs_.clear();
        damaged_ = false;
    }
    // Written by hand, in one pass: the store may hold many keys. Keys are
    // written in ASCII (\\u escapes), so that the file reads back whatever bytes a key holds.
    std::string text = "{";
    for (std::size_t i = 0; i < values_.size(); ++i) {
        text += i == 0 ? "\n  " : ",\n  ";
        JsonText::AppendString(text, values_[i].first);
        text += ": ";
        JsonText::AppendInt(text, values_[i].second);
    }
    text += values_.empty() ? "}\n" : "\n}\n";
    if (!Files::WriteAllText(file_, text)) return false;
    changed_ = false;
    return true;
}

} // namespace Engine
