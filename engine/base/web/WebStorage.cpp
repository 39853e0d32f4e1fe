#include "engine/base/web/WebStorage.hpp"

#include "engine/base/Log.hpp"

#include <emscripten.h>

namespace {
Engine::WebStorage::LoadedCallback loadedCallback = nullptr;
}

// Called from the page's script when a load or a sync has finished.
extern "C" {
EMSCRIPTEN_KEEPALIVE void WebStorageLoaded(int ok, const char* error) {
    if (!ok)
        Engine::Log::Error(std::string("saved data in the browser could not be read (") + error +
                           "); a new game starts");
    if (loadedCallback) loadedCallback(ok != 0);
}
EMSCRIPTEN_KEEPALIVE void WebStorageSyncFailed(const char* error) {
    Engine::Log::Error(std::string("saved data could not be written to the browser's storage (") + error +
                       "); the next save tries again");
}
}

// clang-format off
EM_JS(void, MountStore, (const char* folder), {
    const path = UTF8ToString(folder);
    const storage = Module.storage = {syncing: false, pending: false, synced: 0, failed: 0};
    storage.sync = () => {
        if (storage.syncing) { storage.pending = true; return; }
        storage.syncing = true;
        FS.syncfs(false, (error) => {
            storage.syncing = false;
            if (error) {
                storage.failed++;
                withStackSave(() => Module._WebStorageSyncFailed(allocateUTF8OnStack(String(error))));
            } else {
                storage.synced++;
            }
            if (storage.pending) { storage.pending = false; storage.sync(); }
        });
    };
    try {
        FS.mkdirTree(path);
        FS.mount(IDBFS, {}, path);
    } catch (error) {
        withStackSave(() => Module._WebStorageLoaded(0, allocateUTF8OnStack(String(error))));
        return;
    }
    FS.syncfs(true, (error) => {
        withStackSave(() => Module._WebStorageLoaded(error ? 0 : 1, allocateUTF8OnStack(String(error || ""))));
    });
});

EM_JS(void, SyncStore, (), {
    if (Module.storage) Module.storage.sync();
});
// clang-format on

namespace Engine::WebStorage {

void Mount(const std::string& folder, LoadedCallback loaded) {
    loadedCallback = loaded;
    MountStore(folder.c_str());
}

void RequestSync() {
    SyncStore();
}

} // namespace Engine::WebStorage
