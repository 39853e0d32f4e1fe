#pragma once
// The data folder in the browser: a folder of the in-memory file system
// backed by the page's persistent storage (engine/base/web/WebStorage.js).
//   * Mount loads what the store holds into the folder, then calls `loaded`.
//     A store that cannot be read is logged; the game starts with what could
//     be found (an empty folder is a new game).
//   * Every file the game writes is written to memory first; Files then calls
//     Written, which copies the folder to IndexedDB. That copy lands some
//     time later (never, when the page is closed first), so the files named
//     as mirrored at Mount (the save's) are also copied at once into the
//     page's local storage, which lands before Written returns. At load the
//     newer of a file's two copies wins.
//   * Syncs never overlap: one asked for while another runs follows it. A
//     failed sync is logged and the next one copies everything again. A save
//     kept in neither store is told to the player on the page.
// The page reads the store's state for its tests as Module.storage
// ({syncing, pending, synced, failed, storeError, unmirrored, problem}). The
// page can hold the copies back (Module.storage.hold(), then release()) and
// sets Module.storage.retired when another tab took the game over: from
// then on nothing is copied to either store.
#include <string>
#include <vector>

namespace Engine::WebStorage {

using LoadedCallback = void (*)();

// Mounts the store at `folder` (created when missing) and loads it; the
// folder's files named in `mirrored` are mirrored in local storage too.
void Mount(const std::string& folder, const std::vector<std::string>& mirrored, LoadedCallback loaded);
// The file at `path` was written (or moved): mirrors it when it is one of
// the mirrored files and starts copying the folder to the store.
void Written(const std::string& path);

} // namespace Engine::WebStorage
