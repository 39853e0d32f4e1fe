/*
 * Hands each log line to a list of sinks: those added by callers and, unless muted, standard
 * error. The shared state sits behind one mutex, and every change publishes a new list, so a line
 * is written through the list it picked up at its start. The standard error and file sinks pass
 * lines through RepeatFolding, which adds the level prefix and thins out repeats; the file sink
 * also rotates its file by size. ScopedLogCapture diverts lines from standard error into memory
 * for the length of a scope.
 */
#include "engine/base/Log.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Engine {

namespace {
using SinkList = std::vector<std::shared_ptr<LogSink>>;

// Everything here is read and changed with the mutex held. The list behind `writing` is not
// modified once published; a change replaces the pointer.
struct LogState {
    std::mutex mutex;
    SinkList sinks;
    std::shared_ptr<LogSink> standardError = std::make_shared<StandardErrorSink>();
    std::string standardErrorPrefix;
    LogLevel standardErrorLevel = LogLevel::Info;
    int standardErrorMutes = 0;
    // What a line goes to, rebuilt whenever the sinks change: a line takes a
    // reference to it, so it is written outside the lock without copying the
    // list (a sink may attach or detach sinks meanwhile).
    std::shared_ptr<const SinkList> writing = std::make_shared<const SinkList>(SinkList{standardError});

    // A new sink rather than a changed one: a line may be being written through the old one.
    void RebuildStandardError() {
        standardError = std::make_shared<StandardErrorSink>(standardErrorPrefix, standardErrorLevel);
        Rebuild();
    }
    // Needs the mutex held by the caller. Standard error comes last, after the added sinks.
    void Rebuild() {
        auto list = std::make_shared<SinkList>(sinks);
        if (standardErrorMutes == 0) list->push_back(standardError);
        writing = std::move(list);
    }
};

LogState& State() {
    // Built at the first use, so code that logs while other static objects are being initialised
    // finds it ready.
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

namespace {
std::shared_ptr<const SinkList> WritingSinks() {
    LogState& state = State();
    // The lock covers only the copy of the pointer, so a sink that itself logs or changes the
    // sinks does not deadlock.
    std::lock_guard lock(state.mutex);
    return state.writing;
}
} // namespace

void Log::Write(LogLevel level, std::string_view line) {
    std::shared_ptr<const SinkList> sinks = WritingSinks();
    // A sink removed meanwhile can still receive this line; the list keeps it alive until the loop
    // is done.
    for (auto& sink : *sinks) sink->Write(level, line);
}

void Log::Recurring(std::string_view line) {
    std::shared_ptr<const SinkList> sinks = WritingSinks();
    for (auto& sink : *sinks) sink->WriteRecurring(line);
}

void Log::AddSink(std::shared_ptr<LogSink> sink) {
    std::lock_guard lock(State().mutex);
    State().sinks.push_back(std::move(sink));
    State().Rebuild();
}

void Log::RemoveSink(const std::shared_ptr<LogSink>& sink) {
    std::lock_guard lock(State().mutex);
    auto& sinks = State().sinks;
    // Takes out every entry of this sink, also when it was added twice; an unknown sink changes
    // nothing.
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
    State().Rebuild();
}

void Log::SetStandardErrorEnabled(bool enabled) {
    std::lock_guard lock(State().mutex);
    // A count rather than a flag, so that mutes nest: after two calls with false, one with true
    // leaves 1 and standard error stays silent. Surplus enabling calls are cut to 0, so they
    // cannot cancel a later mute.
    State().standardErrorMutes += enabled ? -1 : 1;
    if (State().standardErrorMutes < 0) State().standardErrorMutes = 0;
    State().Rebuild();
}

void Log::SetStandardErrorPrefix(std::string prefix) {
    std::lock_guard lock(State().mutex);
    State().standardErrorPrefix = std::move(prefix);
    State().RebuildStandardError();
}

void Log::SetStandardErrorLevel(LogLevel least) {
    std::lock_guard lock(State().mutex);
    State().standardErrorLevel = least;
    State().RebuildStandardError();
}

std::string RepeatFolding::Fold(LogLevel level, std::string_view line, bool recurring) {
    std::string text;
    Fold(level, line, text, recurring);
    return text;
}

// Leaves in `text` what is to be written, or nothing when the line is to be dropped. The prefix is
// part of what is compared, so the same words as a warning and as an error are counted apart.
// Ordinary Info lines pass unfolded.
void RepeatFolding::Fold(LogLevel level, std::string_view line, std::string& text, bool recurring) {
    text.assign(Prefix(level));
    text.append(line);
    if (level == LogLevel::Info && !recurring) return;
    auto it = std::find_if(seen_.begin(), seen_.end(), [&](auto& entry) { return entry.first == text; });
    if (it == seen_.end()) {
        // Bounds the memory and the linear search. Forgetting all entries at once means that a
        // known line is then written in full again and counted from 1.
        if (seen_.size() >= kRemembered) seen_.clear();
        seen_.emplace_back(text, 1);
        return;
    }
    std::uint64_t count = ++it->second;
    // Zero only for powers of two, so occurrences 1, 2, 4, 8 and so on are written: 4 & 3 is 0,
    // while 3 & 2 is 2 and the line is dropped.
    if ((count & (count - 1)) != 0) {
        text.clear();
        return;
    }
    char times[48];
    std::snprintf(times, sizeof times, " (%llu times so far)", static_cast<unsigned long long>(count));
    text.append(times);
}

void StandardErrorSink::Write(LogLevel level, std::string_view line) { Print(level, line, false); }

void StandardErrorSink::WriteRecurring(std::string_view line) { Print(LogLevel::Info, line, true); }

void StandardErrorSink::Print(LogLevel level, std::string_view line, bool recurring) {
    // Checked before folding, so lines below the level do not enter the repeat counts.
    if (level < least_) return;
    folding_.Fold(level, line, text_, recurring);
    if (!text_.empty()) std::fprintf(stderr, "%s%s\n", prefix_.c_str(), text_.c_str());
}

namespace {

// Opens the log file to append (or begun anew), never through a symbolic link
// and never blocking on a FIFO: only a regular file is a log file. Null with
// `error` set otherwise.
std::FILE* OpenLogFile(const std::string& path, bool truncate, std::string& error) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        error = S_ISLNK(info.st_mode) ? "is a symbolic link" : "is not a regular file";
        return nullptr;
    }
    // Opened without following a link or blocking all the same, in case the name changed since the look.
    int flags = O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | (truncate ? O_TRUNC : 0);
    int fd;
    do fd = ::open(path.c_str(), flags, 0644);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        error = errno == ELOOP ? "is a symbolic link" : std::string("cannot be opened: ") + std::strerror(errno);
        return nullptr;
    }
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        error = "is not a regular file";
        return nullptr;
    }
    // On success the stream owns the descriptor and fclose closes it; on failure it is still ours
    // to close, after errno has been read for the message.
    std::FILE* file = ::fdopen(fd, "ab");
    if (!file) {
        error = std::string("cannot be opened: ") + std::strerror(errno);
        ::close(fd);
    }
    return file;
}

} // namespace

// OpenLogFile writes into error_ while file_ is being initialised, so error_ must be declared
// before file_ in the class. A file that cannot be opened leaves file_ null, and Append then drops
// its lines.
FileSink::FileSink(const std::string& path, std::uint64_t sizeLimit)
    : path_(path), sizeLimit_(sizeLimit), file_(OpenLogFile(path, false, error_)) {
    if (!file_) return;
    // The starting position of a stream opened to append need not be the end, so it is moved there
    // before the size is read.
    std::fseek(file_, 0, SEEK_END);
    long at = std::ftell(file_);
    size_ = at > 0 ? static_cast<std::uint64_t>(at) : 0;
    if (sizeLimit_ > 0 && size_ >= sizeLimit_) Rotate();
}

FileSink::~FileSink() {
    if (file_) std::fclose(file_);
}

// Needs an open file_. The rename replaces an earlier ".1", so one old file is kept at most. file_
// may be null afterwards, which callers must check before writing.
void FileSink::Rotate() {
    std::fclose(file_);
    std::rename(path_.c_str(), (path_ + ".1").c_str()); // on failure the file is begun again below
    file_ = OpenLogFile(path_, true, error_);
    size_ = 0;
}

void FileSink::Write(LogLevel level, std::string_view line) { Append(level, line, false); }

void FileSink::WriteRecurring(std::string_view line) { Append(LogLevel::Info, line, true); }

void FileSink::Append(LogLevel level, std::string_view line, bool recurring) {
    if (!file_) return;
    folding_.Fold(level, line, text_, recurring);
    const std::string& text = text_;
    if (text.empty()) return;
    // The 1 is for the newline: with a limit of 100 and 90 bytes written, 9 characters still fit
    // and 10 cause a rotation. An empty file is not rotated, so a line longer than the limit is
    // written whole. A limit of 0 turns rotation off.
    if (sizeLimit_ > 0 && size_ > 0 && size_ + text.size() + 1 > sizeLimit_) {
        Rotate();
        if (!file_) return;
    }
    std::fprintf(file_, "%s\n", text.c_str());
    // Hands the line to the system at once, so it is not lost in the stream's buffer if the
    // process crashes.
    std::fflush(file_);
    size_ += text.size() + 1;
}

void CaptureSink::Write(LogLevel level, std::string_view line) {
    std::lock_guard lock(mutex_);
    // Stores the line as given, without prefix or folding, so each repeat is kept.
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

bool CaptureSink::Contains(std::string_view text) const {
    std::lock_guard lock(mutex_);
    // Compares whole lines: a mere part of a captured line does not match.
    return std::any_of(lines_.begin(), lines_.end(), [&](const Line& line) { return line.text == text; });
}

void CaptureSink::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

ScopedLogCapture::ScopedLogCapture() : sink_(std::make_shared<CaptureSink>()) {
    // The capture is attached before standard error is muted, and the destructor undoes this in
    // reverse, so no line falls between the two. Other sinks go on receiving lines.
    Log::AddSink(sink_);
    Log::SetStandardErrorEnabled(false);
}

ScopedLogCapture::~ScopedLogCapture() {
    Log::SetStandardErrorEnabled(true);
    Log::RemoveSink(sink_);
}

} // namespace Engine
