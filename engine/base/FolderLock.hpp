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
#include "engine/base/Result.hpp"

#include <cstdint>
#include <filesystem>
#include <memory>

namespace Engine {

class FolderLock {
public:
    // InUse: another running game holds the folder. Refused: "game.lock" is
    // not the game's own file (a link, ...). Failed: the lock file could not
    // be opened or locked (a read-only folder). The text names the folder or the file.
    enum class NotTaken : std::uint8_t { InUse, Refused, Failed };
    // The lock, held while it lives, or why not.
    using Taken = Result<std::unique_ptr<FolderLock>, NotTaken>;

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
