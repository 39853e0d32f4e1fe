#pragma once
// The analytics service client: named events with parameters, buffered until
// sent. Sending appends one JSON line per event to "analytics.jsonl" in the
// data folder and flushes it to the disk, so a send costs the same however
// long the file has grown:
//
//   {"event":"level_start","params":{"level_number":1,"level_diff":"Normal"}}
//
// Parameters keep the order in which their keys were first set; integers are
// written as integers, floats always with a fraction or an exponent (12.0),
// so that readers tell them apart. A line torn by a crash in the middle of an
// append is dropped by the first send of the next run, which rewrites the file
// (atomically) without it, so every line of the file parses. Reports never
// fail for the caller: a send that cannot write keeps the buffer for the next one.
#include "engine/core/WorldSystem.hpp"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace Engine {

// Floats are 32-bit or 64-bit: a double holds what a float cannot (hours of
// seconds to the millisecond).
using AnalyticsValue = std::variant<std::int32_t, float, double, std::string>;

class AnalyticsParameters {
public:
    // Sets a value; a key set before keeps its place and takes the new value.
    AnalyticsParameters& Set(std::string_view key, AnalyticsValue value);
    const AnalyticsValue* Find(std::string_view key) const;
    const std::vector<std::pair<std::string, AnalyticsValue>>& Entries() const { return entries_; }
    bool Empty() const { return entries_.empty(); }

private:
    std::vector<std::pair<std::string, AnalyticsValue>> entries_;
};

class AnalyticsClient : public WorldSystem {
public:
    explicit AnalyticsClient(World& world) : WorldSystem(world) {}

    void Report(std::string_view eventName, const AnalyticsParameters& parameters);
    // Appends the buffered events to the file. Returns whether they are stored.
    bool Send();

    // The events reported and not yet sent, one JSON line each.
    const std::string& Buffer() const { return buffer_; }

    // The JSON line of one event, without the line end.
    static std::string Encode(std::string_view eventName, const AnalyticsParameters& parameters);

private:
    // Drops the lines of the file that do not parse (a crash's torn last line).
    void DropDamagedLines(const std::filesystem::path& file);

    std::string buffer_;
    bool fileChecked_ = false; // the file was looked over for torn lines in this run
};

} // namespace Engine
