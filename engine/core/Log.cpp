/*
 * Hands each log line to the added sinks and, unless muted, to standard error. The sink list, the
 * standard error sink and the mute count share one state behind a mutex. Writing copies the list
 * under the lock and calls the sinks after releasing it. A scoped capture adds its own sink and
 * mutes standard error for as long as it lives.
 */
#include "engine/core/Log.hpp"

#include <algorithm>
#include <cstdio>

namespace Engine {

namespace {
struct LogState {
    std::mutex mutex;
    std::vector<std::shared_ptr<LogSink>> sinks;
    std::shared_ptr<LogSink> standardError = std::make_shared<StandardErrorSink>();
    int standardErrorMutes = 0;
};

// Built on first use, so logging also works while other static objects are still being
// constructed.
LogState& State() {
    static LogState state;
    return state;
}

const char* Prefix(LogLevel level) {
    switch (level) {
    case LogLevel::Warning: return "warning: ";
    case LogLevel::Error: return "error: ";
    default: return "";
    }
}
} // namespace

void Log::Info(std::string_view line) { Write(LogLevel::Info, line); }
void Log::Warning(std::string_view line) { Write(LogLevel::Warning, line); }
void Log::Error(std::string_view line) { Write(LogLevel::Error, line); }

void Log::Write(LogLevel level, std::string_view line) {
    LogState& state = State();
    // The copied pointers keep a sink alive if it is removed meanwhile, though it may still get
    // this line. With the lock released, a sink can itself log without deadlocking.
    std::vector<std::shared_ptr<LogSink>> sinks;
    {
        std::lock_guard lock(state.mutex);
        sinks = state.sinks;
        if (state.standardErrorMutes == 0) sinks.push_back(state.standardError);
    }
    for (auto& sink : sinks) sink->Write(level, line);
}

void Log::AddSink(std::shared_ptr<LogSink> sink) {
    std::lock_guard lock(State().mutex);
    State().sinks.push_back(std::move(sink));
}

void Log::RemoveSink(const std::shared_ptr<LogSink>& sink) {
    std::lock_guard lock(State().mutex);
    auto& sinks = State().sinks;
    // Drops every entry of this sink, even if it was added twice.
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

void Log::SetStandardErrorEnabled(bool enabled) {
    std::lock_guard lock(State().mutex);
    // Mutes are counted so that captures can nest: two make 2, and ending the inner one leaves 1,
    // still silent. Surplus enables stop at 0.
    State().standardErrorMutes += enabled ? -1 : 1;
    if (State().standardErrorMutes < 0) State().standardErrorMutes = 0;
}

void Log::SetStandardErrorPrefix(std::string prefix) {
    auto sink = std::make_shared<StandardErrorSink>(std::move(prefix));
    std::lock_guard lock(State().mutex);
    State().standardError = std::move(sink);
}

void StandardErrorSink::Write(LogLevel level, std::string_view line) {
    // The view need not end in a null character, so its length is passed along.
    std::fprintf(stderr, "%s%s%.*s\n", prefix_.c_str(), Prefix(level), static_cast<int>(line.size()),
                 line.data());
}

// Opens for appending; if that fails the handle stays null and Write drops its lines.
FileSink::FileSink(const std::string& path) : file_(std::fopen(path.c_str(), "ab")) {}

FileSink::~FileSink() {
    if (file_) std::fclose(file_);
}

void FileSink::Write(LogLevel level, std::string_view line) {
    if (!file_) return;
    std::fprintf(file_, "%s%.*s\n", Prefix(level), static_cast<int>(line.size()), line.data());
    std::fflush(file_);
}

void CaptureSink::Write(LogLevel level, std::string_view line) {
    std::lock_guard lock(mutex_);
    lines_.push_back({level, std::string(line)});
}

std::vector<std::string> CaptureSink::Texts() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> texts;
    for (auto& line : lines_) texts.push_back(line.text);
    return texts;
}

std::vector<CaptureSink::Line> CaptureSink::Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

// Matches a whole line without its level prefix, not a part of one.
bool CaptureSink::Contains(std::string_view text) const {
    std::lock_guard lock(mutex_);
    return std::any_of(lines_.begin(), lines_.end(), [&](const Line& line) { return line.text == text; });
}

void CaptureSink::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

ScopedLogCapture::ScopedLogCapture() : sink_(std::make_shared<CaptureSink>()) {
    Log::AddSink(sink_);
    Log::SetStandardErrorEnabled(false);
}

ScopedLogCapture::~ScopedLogCapture() {
    Log::SetStandardErrorEnabled(true);
    Log::RemoveSink(sink_);
}

} // namespace Engine
