/*
 * Takes an exclusive flock on one file in the folder and keeps the open descriptor in the returned
 * object, so the lock lasts as long as that object. Take opens the file, checks what it opened,
 * locks it and only then writes the process number, which a second game reads back through
 * HolderOf for its message. Without POSIX locks, an object with handle -1 is returned and the disk
 * is not touched.
 */
#include "engine/base/FolderLock.hpp"

#if defined(__unix__) && !defined(__EMSCRIPTEN__)
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#define FOLDER_LOCK_POSIX 1
#endif

namespace Engine {

#ifdef FOLDER_LOCK_POSIX

namespace {

// The process that wrote its number into the lock file, for the message.
std::string HolderOf(int handle) {
    // At most 31 characters are read. A file holding "4321" and a newline gives " (process 4321)";
    // a failed read, an empty file or any character that is not a digit gives an empty text, and
    // the message then goes without the number.
    char text[32] = {};
    ssize_t got = ::pread(handle, text, sizeof text - 1, 0);
    std::string_view number(text, got > 0 ? static_cast<std::size_t>(got) : 0);
    while (!number.empty() && (number.back() == '\n' || number.back() == ' ')) number.remove_suffix(1);
    if (number.empty() || number.find_first_not_of("0123456789") != std::string_view::npos) return "";
    return " (process " + std::string(number) + ")";
}

} // namespace

FolderLock::Taken FolderLock::Take(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / "game.lock";
    int handle;
    // Opened for reading too, since HolderOf reads through this same descriptor. A file left by an
    // earlier game is reused. O_CLOEXEC matters for the lock: a program started by exec would
    // otherwise inherit the descriptor and could hold the lock after this process has ended.
    do handle = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    while (handle < 0 && errno == EINTR);
    auto notTaken = [](NotTaken kind, std::string error) { return FailureOf<NotTaken>{kind, std::move(error)}; };
    auto refuse = [&](const std::string& why) {
        return notTaken(NotTaken::Refused, "the lock file " + file.string() + " " + why +
                                               ", not a file of the game's own; remove it to play on this folder");
    };
    if (handle < 0) {
        if (errno == ELOOP) return refuse("is a symbolic link");
        if (errno == EISDIR) return refuse("is not a regular file");
        return notTaken(NotTaken::Failed, "cannot open the lock file " + file.string() + ": " + std::strerror(errno));
    }
    struct stat info {};
    if (::fstat(handle, &info) != 0 || !S_ISREG(info.st_mode) || info.st_nlink != 1 || info.st_uid != ::geteuid()) {
        ::close(handle);
        if (!S_ISREG(info.st_mode)) return refuse("is not a regular file");
        if (info.st_nlink != 1) return refuse("has other names (hard links)");
        return refuse("belongs to another user");
    }
    int result;
    // With LOCK_NB a held lock fails at once with EWOULDBLOCK instead of waiting.
    do result = ::flock(handle, LOCK_EX | LOCK_NB);
    while (result < 0 && errno == EINTR);
    if (result != 0) {
        int error = errno;
        // The message is built before the close because HolderOf still needs the descriptor.
        Taken taken = error == EWOULDBLOCK
                          ? notTaken(NotTaken::InUse, "the data folder " + folder.string() +
                                                          " is in use by another running game" + HolderOf(handle))
                          : notTaken(NotTaken::Failed, "cannot lock " + file.string() + ": " + std::strerror(error));
        ::close(handle);
        return taken;
    }
    // Written only with the lock held, so a refused game cannot overwrite the holder's number.
    // Truncating first matters: "99" and a newline written over "12345" and a newline would leave
    // "45" behind.
    std::string pid = std::to_string(::getpid()) + "\n";
    // The number only serves the message of a second game; without it the lock holds all the same.
    [[maybe_unused]] bool noted = ::ftruncate(handle, 0) == 0 && ::pwrite(handle, pid.data(), pid.size(), 0) >= 0;
    return std::unique_ptr<FolderLock>(new FolderLock(handle));
}

// Closing the descriptor releases the lock; the file itself stays in the folder for the next Take.
FolderLock::~FolderLock() { ::close(handle_); }

#else

FolderLock::Taken FolderLock::Take(const std::filesystem::path&) {
    return std::unique_ptr<FolderLock>(new FolderLock(-1));
}

FolderLock::~FolderLock() = default;

#endif

} // namespace Engine
