#pragma once
// The debug log. Lines go, unchanged, to every attached sink: standard error,
// a file, or a capture that tests read back. The log is process-wide, like a
// platform's debug console; sinks are attached and detached explicitly.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class LogLevel { Info, Warning, Error };

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view line) = 0;
    // An info line that comes back again and again with nothing new in it
    // (Log::Recurring). The sinks for people fold its repeats; any other sink
    // takes it as the info line it is.
    virtual void WriteRecurring(std::string_view line) { Write(LogLevel::Info, line); }
};

class Log {
public:
    static void Info(std::string_view line);
    static void Warning(std::string_view line);
    static void Error(std::string_view line);
    static void Write(LogLevel level, std::string_view line);
    // An info line said again and again with nothing new (an enemy's claim
    // lapsing): folded like a repeated warning, where other info lines all pass.
    static void Recurring(std::string_view line);

    static void AddSink(std::shared_ptr<LogSink> sink);
    static void RemoveSink(const std::shared_ptr<LogSink>& sink);
    // Standard error is attached when the process starts; quiet runs detach it.
    static void SetStandardErrorEnabled(bool enabled);
    // Text before every line on standard error, such as the program's name ("game: ").
    static void SetStandardErrorPrefix(std::string prefix);
    // The least level standard error shows (Info when the process starts:
    // every line); the other sinks still get every line.
    static void SetStandardErrorLevel(LogLevel least);
};

// Folds repeated warnings and errors (a full disk fails every save the same
// way) and recurring info lines: a line is written the first time, then only
// when its count reaches 2, 4, 8, ..., with the count. Other info lines
// always pass. The sinks for people (standard error, the game's log file)
// use it; captures for tests do not.
class RepeatFolding {
public:
    // The text to write for this line, or empty when it is folded away.
    std::string Fold(LogLevel level, std::string_view line, bool recurring = false);
    // The same into `text`, whose storage is reused: a line seen before costs no allocation.
    void Fold(LogLevel level, std::string_view line, std::string& text, bool recurring = false);

private:
    static constexpr std::size_t kRemembered = 256; // distinct lines; forgotten all at once past this
    std::vector<std::pair<std::string, std::uint64_t>> seen_;
};

// Writes every line of `least` level or above to standard error after
// `prefix`, and its level when not Info.
class StandardErrorSink : public LogSink {
public:
    explicit StandardErrorSink(std::string prefix = {}, LogLevel least = LogLevel::Info)
        : prefix_(std::move(prefix)), least_(least) {}
    void Write(LogLevel level, std::string_view line) override;
    void WriteRecurring(std::string_view line) override;

private:
    void Print(LogLevel level, std::string_view line, bool recurring);

    std::string prefix_;
    LogLevel least_;
    RepeatFolding folding_;
    std::string text_;
};

// Appends every line to a file, flushed per line so that a crash keeps what
// was logged. With a size limit, a file that reaches it (also one left by
// earlier runs) becomes "<path>.1", replacing the one before, and a new file
// begins: at most the current and one previous file, each about that size.
// Only a regular file is a log file: a symbolic link is never followed and a
// FIFO never waited on; the sink then stays closed and says why.
class FileSink : public LogSink {
public:
    explicit FileSink(const std::string& path, std::uint64_t sizeLimit = 0);
    ~FileSink() override;
    bool IsOpen() const { return file_ != nullptr; }
    // Why the file is not open ("is a symbolic link"), empty while it is.
    const std::string& Error() const { return error_; }
    void Write(LogLevel level, std::string_view line) override;
    void WriteRecurring(std::string_view line) override;

private:
    void Append(LogLevel level, std::string_view line, bool recurring);
    void Rotate();

    std::string path_;
    std::string error_;
    std::uint64_t sizeLimit_;
    std::uint64_t size_ = 0;
    std::FILE* file_ = nullptr;
    RepeatFolding folding_;
    std::string text_;
};

// Keeps every line in memory, for tests.
class CaptureSink : public LogSink {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    void Write(LogLevel level, std::string_view line) override;
    std::vector<std::string> Texts() const;
    std::vector<Line> Lines() const;
    bool Contains(std::string_view text) const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<Line> lines_;
};

// Attaches a capture for the lifetime of the scope and stops standard error
// output meanwhile, so that tests read the lines they caused.
class ScopedLogCapture {
public:
    ScopedLogCapture();
    ~ScopedLogCapture();
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;
    CaptureSink& Sink() { return *sink_; }
    std::vector<std::string> Texts() const { return sink_->Texts(); }
    bool Contains(std::string_view text) const { return sink_->Contains(text); }

private:
    std::shared_ptr<CaptureSink> sink_;
};

} // namespace Engine
