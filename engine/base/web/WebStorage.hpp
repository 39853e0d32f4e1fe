#pragma once
// The data folder in the browser: a folder of the in-memory file system
// backed by the page's persistent storage (IndexedDB through IDBFS).
//   * Mount loads what the store holds into the folder, then calls `loaded`
//     (with false when the store could not be read: the game starts with an
//     empty folder, as a new game).
//   * Every file the game replaces is written to memory first; Files then
//     asks for a sync, which copies the folder to the store. Syncs never
//     overlap: one asked for while another runs follows it. A failed sync is
//     logged and the next one copies everything again.
// The page reads the store's state for its tests as Module.storage
// ({syncing, pending, synced, failed}).
#include <string>

namespace Engine::WebStorage {

using LoadedCallback = void (*)(bool loaded);

// Mounts the store at `folder` (created when missing) and loads it.
void Mount(const std::string& folder, LoadedCallback loaded);
// Starts copying the folder to the store (after a sync already running).
void RequestSync();

} // namespace Engine::WebStorage
