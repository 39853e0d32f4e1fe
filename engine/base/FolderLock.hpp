#pragma once
// Holds a data folder for one running game. Two games on one folder would
// write the same temporary files and race on every save, so the second one
// must not start. The lock is the operating system's: it ends with the
// process, however that ends, and a stale lock file holds nothing.
//
// The lock is taken on a regular file of the game's own, opened without
// following a link: a symbolic link, a file with other names (a hard link)
// or one of another user under the name is refused, since the game writes
// its process number into the file it locks.
//
// Where the platform has no such locks (a browser page, which is one game
// by nature), taking one always succeeds.
#include <filesystem>
#include <memory>
#include <string>

namespace Engine {

class FolderLock {
public:
    struct Taken {
        std::unique_ptr<FolderLock> lock; // held while it lives; empty when not taken
        bool inUse = false;               // another running game holds the folder
        bool refused = false;             // "game.lock" is not the game's own file (a link, ...)
        std::string error;                // why not taken, naming the folder or the file
    };

    // Takes the lock of `folder` (a file "game.lock" in it) without waiting.
    static Taken Take(const std::filesystem::path& folder);

    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    explicit FolderLock(int handle) : handle_(handle) {}
    [[maybe_unused]] int handle_; // -1 where there are no locks (the browser)
};

} // namespace Engine
