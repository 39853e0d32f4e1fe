#include "engine/base/Files.hpp"

#include "engine/base/Log.hpp"
#ifdef __EMSCRIPTEN__
#include "engine/base/web/WebStorage.hpp"
#endif

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Engine::Files {

namespace {

std::string Describe(const std::filesystem::path& path, std::string_view action, int error) {
    return "file " + path.string() + ": cannot " + std::string(action) + ": " + std::strerror(error);
}

// Closes a descriptor when the scope ends, unless it was closed on purpose.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }
    bool IsOpen() const { return fd_ >= 0; }
    // Closing can report a failed delayed write, so it is checked.
    bool Close() {
        int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

int OpenRetrying(const char* path, int flags, mode_t mode = 0) {
    int fd;
    do fd = ::open(path, flags | O_CLOEXEC, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

bool WriteFully(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (written == 0) {
            errno = ENOSPC;
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    return true;
}

bool SyncRetrying(int fd) {
    int result;
    do result = ::fsync(fd);
    while (result < 0 && errno == EINTR);
    return result == 0;
}

// Flushes the folder of `path`, so that a rename or a new file in it survives a power cut.
void SyncFolderOf(const std::filesystem::path& path, std::string_view after) {
    std::filesystem::path folder = path.parent_path();
    if (folder.empty()) folder = ".";
    Descriptor directory(OpenRetrying(folder.c_str(), O_RDONLY | O_DIRECTORY));
    if (!directory.IsOpen() || !SyncRetrying(directory.Get())) {
        int error = errno;
        Log::Warning(
            Describe(folder, "flush the folder after " + std::string(after) + " " + path.filename().string(), error));
    }
}

// What the disk holds now reaches the browser page's storage too (there the
// folder lives in memory until it is copied); the desktop's fsync was enough.
void Persist([[maybe_unused]] const std::filesystem::path& path) {
#ifdef __EMSCRIPTEN__
    WebStorage::Written(path.string());
#endif
}

} // namespace

bool Exists(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

std::filesystem::path TemporaryPathFor(const std::filesystem::path& path) {
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    return temporary;
}

ReadResult ReadAllBytes(const std::filesystem::path& path, std::uint64_t limit) {
    auto notRead = [&](NotRead kind, std::string error) { return FailureOf<NotRead>{kind, std::move(error)}; };
    auto notAFile = [&] { return notRead(NotRead::NotAFile, "file " + path.string() + ": is not a regular file"); };
    // Opening a FIFO waits for a writer: look before opening, and open without
    // blocking in case the name changed in between.
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) return notAFile();
    Descriptor file(OpenRetrying(path.c_str(), O_RDONLY | O_NONBLOCK));
    if (!file.IsOpen()) {
        if (errno == ENOENT) return notRead(NotRead::Missing, "file " + path.string() + ": does not exist");
        return notRead(NotRead::Failed, Describe(path, "open", errno));
    }
    if (::fstat(file.Get(), &info) != 0) return notRead(NotRead::Failed, Describe(path, "read its size", errno));
    if (!S_ISREG(info.st_mode)) return notAFile();
    auto size = static_cast<std::uint64_t>(info.st_size);
    if (size > limit)
        return notRead(NotRead::Failed, "file " + path.string() + ": is " + std::to_string(size) +
                                            " bytes, more than the " + std::to_string(limit) + " that can be read");
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t got = ::read(file.Get(), bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return notRead(NotRead::Failed, Describe(path, "read", errno));
        if (got == 0) break; // shrank while we read: keep what is there
        done += static_cast<std::size_t>(got);
    }
    bytes.resize(done);
    return bytes;
}

bool WriteAllBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    const std::filesystem::path temporary = TemporaryPathFor(path);
    // What is left where the file should be: the old one, or nothing.
    auto left = [&] {
        if (!Exists(path)) return std::string("; nothing was written");
        return "; the old file " + path.string() + " is kept";
    };
    auto fail = [&](std::string_view action) {
        int error = errno;
        ::unlink(temporary.c_str());
        Log::Error(Describe(path, action, error) + left());
        return false;
    };

    // A fresh file, never whatever a crashed write or someone else left under
    // the name (a FIFO there would block, a link would be written through).
    if (::unlink(temporary.c_str()) != 0 && errno != ENOENT) {
        int error = errno;
        Log::Error(Describe(temporary, "remove", error) + left());
        return false;
    }
    Descriptor file(OpenRetrying(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0644));
    if (!file.IsOpen()) {
        int error = errno;
        Log::Error(Describe(temporary, "create", error) + left());
        return false;
    }
    if (!WriteFully(file.Get(), bytes)) return fail("write the new content");
    if (!SyncRetrying(file.Get())) return fail("flush the new content to the disk");
    if (!file.Close()) return fail("close the new content");
    if (::rename(temporary.c_str(), path.c_str()) != 0) return fail("replace the old content");
    SyncFolderOf(path, "replacing");
    Persist(path);
    return true;
}

bool AppendBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    const bool existed = Exists(path);
    auto notAFile = [&] {
        Log::Error("file " + path.string() + ": is not a regular file; nothing is appended");
        return false;
    };
    // As for reading: opening a FIFO would wait for a reader, so look first and never block.
    // A link is not followed: what it points to is no file of the data folder.
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) return notAFile();
    Descriptor file(OpenRetrying(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOFOLLOW, 0644));
    if (!file.IsOpen()) {
        if (errno == ELOOP) return notAFile(); // became a link after the look
        Log::Error(Describe(path, "open to append", errno));
        return false;
    }
    if (::fstat(file.Get(), &info) != 0) {
        Log::Error(Describe(path, "read its size", errno));
        return false;
    }
    if (!S_ISREG(info.st_mode)) return notAFile();
    auto fail = [&](std::string_view action) {
        int error = errno;
        // Cut off what did get written, so that no torn piece stays for the next append to follow.
        bool restored = ::ftruncate(file.Get(), info.st_size) == 0;
        Log::Error(Describe(path, action, error) + (restored ? "; the old content is kept" : ""));
        return false;
    };
    if (!WriteFully(file.Get(), bytes)) return fail("append");
    if (!SyncRetrying(file.Get())) return fail("flush the appended content to the disk");
    if (!file.Close()) {
        Log::Error(Describe(path, "close after appending", errno));
        return false;
    }
    if (!existed) SyncFolderOf(path, "creating");
    Persist(path);
    return true;
}

std::optional<std::string> CannotWriteIn(const std::filesystem::path& folder) {
    const std::filesystem::path probe = folder / ".write-probe";
    // A new file of our own, never whatever is left under the name: a link
    // there would be followed and its target cut to nothing. Removing the
    // name takes away a link, not what it points to.
    int fd = OpenRetrying(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd < 0 && errno == EEXIST && ::unlink(probe.c_str()) == 0)
        fd = OpenRetrying(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK, 0644);
    Descriptor file(fd);
    if (!file.IsOpen()) return "the folder " + folder.string() + " cannot be written: " + std::strerror(errno);
    file.Close();
    ::unlink(probe.c_str());
    return std::nullopt;
}

Result<std::filesystem::path> MoveAside(const std::filesystem::path& path, std::string_view label, int keep) {
    std::filesystem::path oldest;
    std::filesystem::file_time_type oldestTime = std::filesystem::file_time_type::max();
    for (int number = 1; number <= keep; ++number) {
        std::filesystem::path candidate = path;
        candidate += "." + std::string(label) + (number == 1 ? "" : "." + std::to_string(number));
        std::error_code error;
        if (!std::filesystem::exists(std::filesystem::symlink_status(candidate, error))) {
            oldest = candidate;
            break;
        }
        std::filesystem::file_time_type time = std::filesystem::last_write_time(candidate, error);
        if (error) time = std::filesystem::file_time_type::min();
        if (oldest.empty() || time < oldestTime) {
            oldest = candidate;
            oldestTime = time;
        }
    }
    if (::rename(path.c_str(), oldest.c_str()) != 0)
        return Failure{Describe(path, "move it aside as " + oldest.string(), errno)};
    return oldest;
}

bool WriteAllText(const std::filesystem::path& path, std::string_view text) {
    return WriteAllBytes(path, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

} // namespace Engine::Files
