/*
 * Turns reported events into lines of JSON, gathers them in memory and appends them to a file in
 * the data folder when asked to send. Report encodes at once, so changes made to the parameters
 * afterwards do not reach the event. Send empties the buffer unless the append fails, and its
 * first attempt in a run looks over the existing file before adding to it.
 */
#include "engine/platform/AnalyticsClient.hpp"

#include "engine/base/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Application.hpp"
#include "engine/base/Files.hpp"
#include "engine/base/JsonText.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <span>

namespace Engine {

// The linear search keeps the entries in the order of first setting: setting a, b and then a again
// leaves a, b with a new value for a. Returning the object lets calls be chained.
AnalyticsParameters& AnalyticsParameters::Set(std::string_view key, AnalyticsValue value) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](auto& entry) { return entry.first == key; });
    if (it != entries_.end()) it->second = std::move(value);
    else entries_.emplace_back(std::string(key), std::move(value));
    return *this;
}

// The pointer leads into the entry list, so a later Set that adds a key may leave it dangling.
const AnalyticsValue* AnalyticsParameters::Find(std::string_view key) const {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](auto& entry) { return entry.first == key; });
    return it == entries_.end() ? nullptr : &it->second;
}

std::string AnalyticsClient::Encode(std::string_view eventName, const AnalyticsParameters& parameters) {
    std::string line = "{\"event\":";
    JsonText::AppendString(line, eventName);
    line += ",\"params\":{";
    bool first = true;
    for (auto& [key, value] : parameters.Entries()) {
        if (!first) line += ',';
        first = false;
        JsonText::AppendString(line, key);
        line += ':';
        if (auto* integer = std::get_if<std::int32_t>(&value)) JsonText::AppendInt(line, *integer);
        else if (auto* text = std::get_if<std::string>(&value)) JsonText::AppendString(line, *text);
        else {
            // The search below starts at the value's own text; the line before it already holds an
            // "e" in "event" and would match every time.
            std::size_t start = line.size();
            if (auto* real = std::get_if<float>(&value)) JsonText::AppendFloat(line, *real);
            else JsonText::AppendDouble(line, std::get<double>(value));
            // The shortest form of 3.0 is "3", which would read back as an integer.
            if (line.find_first_of(".en", start) == std::string::npos) line += ".0";
        }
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
    const Application& application = GetWorld().System<Application>();
    std::filesystem::path file = application.DataFile("analytics.jsonl");
    // No data folder, or one reported at start as unwritable: nowhere to keep
    // the events, as with no network.
    if (file.empty() || !application.CanWriteDataFolder()) {
        // Emptied so that the buffer does not grow for the whole run. True here means that nothing
        // waits for a retry, not that lines were written.
        buffer_.clear();
        return true;
    }
    if (!fileChecked_) {
        // Set before the check, so a file that cannot be read is not tried again in this run. The
        // check comes before the append because a new line added to a torn tail would merge with
        // it into one line that does not parse.
        fileChecked_ = true;
        DropDamagedLines(file);
    }
    auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(buffer_.data()), buffer_.size());
    if (!Files::AppendBytes(file, bytes)) {
        Log::Error("analytics: keeping the events for the next send");
        return false;
    }
    buffer_.clear();
    return true;
}

void AnalyticsClient::DropDamagedLines(const std::filesystem::path& file) {
    Files::ReadResult existing = Files::ReadAllBytes(file);
    if (!existing) {
        if (existing.Kind() != Files::NotRead::Missing)
            Log::Error("analytics: " + existing.Error() + "; its lines are not checked");
        return;
    }
    // A view into the bytes held by the read result, which has to outlive it.
    std::string_view text(reinterpret_cast<const char*>(existing->data()), existing->size());
    std::string kept;
    kept.reserve(text.size());
    std::size_t dropped = 0;
    for (std::size_t begin = 0; begin < text.size();) {
        std::size_t end = text.find('\n', begin);
        // A last line without a line end is tested like the others; if it parses, it goes into the
        // kept text with a line end.
        bool complete = end != std::string_view::npos;
        std::string_view line = text.substr(begin, complete ? end - begin : std::string_view::npos);
        begin = complete ? end + 1 : text.size();
        if (line.empty()) continue;
        if (!nlohmann::json::accept(line)) {
            ++dropped;
            continue;
        }
        kept.append(line);
        kept += '\n';
    }
    if (kept.size() == text.size()) return;
    // The warning is only for lines that did not parse; leaving out empty lines is not reported.
    // Each kept line ends in exactly one line end, so counting those counts the lines.
    if (Files::WriteAllText(file, kept) && dropped > 0)
        Log::Warning("analytics: " + file.string() + ": dropped " + std::to_string(dropped) +
                     " damaged line(s), kept " + std::to_string(std::count(kept.begin(), kept.end(), '\n')));
}

} // namespace Engine
