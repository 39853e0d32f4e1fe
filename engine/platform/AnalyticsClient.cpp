#include "engine/platform/AnalyticsClient.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Application.hpp"
#include "engine/platform/Files.hpp"
#include "engine/platform/JsonText.hpp"

#include <algorithm>

namespace Engine {

AnalyticsParameters& AnalyticsParameters::Set(std::string_view key, AnalyticsValue value) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](auto& entry) { return entry.first == key; });
    if (it != entries_.end()) it->second = std::move(value);
    else entries_.emplace_back(std::string(key), std::move(value));
    return *this;
}

const AnalyticsValue* AnalyticsParameters::Find(std::string_view key) const {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](auto& entry) { return entry.first == key; });
    return it == entries_.end() ? nullptr : &it->second;
}

std::string AnalyticsClient::Encode(std::string_view eventName, const AnalyticsParameters& parameters) {
    std::string line = "{\"event\":";
    JsonText::AppendString(line, eventName);
    line += ",\"parameters\":{";
    bool first = true;
    for (auto& [key, value] : parameters.Entries()) {
        if (!first) line += ',';
        first = false;
        JsonText::AppendString(line, key);
        line += ':';
        if (auto* integer = std::get_if<std::int32_t>(&value)) JsonText::AppendInt(line, *integer);
        else if (auto* real = std::get_if<float>(&value)) JsonText::AppendFloat(line, *real);
        else JsonText::AppendString(line, std::get<std::string>(value));
    }
    line += "}}";
    return line;
}

void AnalyticsClient::Report(std::string_view eventName, const AnalyticsParameters& parameters) {
    buffer_ += Encode(eventName, parameters);
    buffer_ += '\n';
}

bool AnalyticsClient::Send() {
    if (buffer_.empty()) return true;
    std::filesystem::path file = GetWorld().System<Application>().DataFile("analytics.jsonl");
    if (file.empty()) {
        buffer_.clear(); // no data folder: nowhere to keep them, as with no network
        return true;
    }
    Files::ReadResult existing = Files::ReadAllBytes(file);
    if (existing.status == Files::ReadStatus::Failed || existing.status == Files::ReadStatus::NotAFile) {
        Log::Error("analytics: " + existing.error + "; keeping the events for the next send");
        return false;
    }
    std::vector<std::uint8_t>& bytes = existing.bytes;
    if (!bytes.empty() && bytes.back() != '\n') bytes.push_back('\n'); // never glue onto a cut line
    bytes.insert(bytes.end(), buffer_.begin(), buffer_.end());
    if (!Files::WriteAllBytes(file, bytes)) return false;
    buffer_.clear();
    return true;
}

} // namespace Engine
