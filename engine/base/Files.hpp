#pragma once
// Files of the data folder. Reads take the whole file at once; writes replace
// the whole file atomically, so that a crash, a power cut or a full disk
// leaves either the old or the new content, never a torn or empty file.
// Appending (for files that only grow) is flushed but not atomic: a crash in
// the middle can leave the last piece torn, which the reader must allow for.
#include "engine/base/Result.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Engine::Files {

// Why a file was not read. Missing: nothing has the name (to most callers a
// first run, not a fault). Failed: the file is there but could not be read
// (its bytes may be good). NotAFile: something that is not a regular file (a
// folder, a FIFO, a device) has the name; it is never opened, since opening a
// FIFO blocks. Each comes with a text naming the file.
enum class NotRead : std::uint8_t { Missing, Failed, NotAFile };

// The whole file, or why not.
using ReadResult = Result<std::vector<std::uint8_t>, NotRead>;

// The largest file ReadAllBytes takes by default: 2^31 - 1 bytes.
inline constexpr std::uint64_t kDefaultReadLimit = 0x7fffffffu;

// Whether a regular file (or a link to one) exists at `path`.
bool Exists(const std::filesystem::path& path);

// All bytes of the file with one read. A file larger than `limit` is not read (Failed).
ReadResult ReadAllBytes(const std::filesystem::path& path, std::uint64_t limit = kDefaultReadLimit);

// Replaces the file with `bytes`: writes "<name>.tmp" in the same folder,
// flushes it to the disk, renames it over the file and flushes the folder.
// On failure the error is logged, the temporary file removed and the old file
// kept; returns whether the new content is in place. One writer per file.
bool WriteAllBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
bool WriteAllText(const std::filesystem::path& path, std::string_view text);

// Adds `bytes` at the end of the file (made when missing) and flushes them to
// the disk. A write that fails part-way is cut off again, so the file keeps
// its old content; the error is logged. One writer per file. For logs that
// only grow, where replacing the whole file would cost more at every write.
// Something other than a regular file under the name (a FIFO, a folder, a
// symbolic link) is refused: nothing is written through a link.
bool AppendBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// Why no file can be written in `folder` (tried with a probe file of its own,
// created anew and removed at once), or nothing when files can be written there.
std::optional<std::string> CannotWriteIn(const std::filesystem::path& folder);

// The temporary file WriteAllBytes writes before the rename.
std::filesystem::path TemporaryPathFor(const std::filesystem::path& path);

// Moves the file at `path` aside by renaming it (no read, no copy: it may be
// unreadable or huge) to "<path>.<label>", or "<path>.<label>.2" up to
// ".<label>.<keep>" when that is taken; with all taken, the oldest of them is
// replaced. Returns the new name, or why the file could not be moved.
Result<std::filesystem::path> MoveAside(const std::filesystem::path& path, std::string_view label, int keep = 5);

} // namespace Engine::Files
