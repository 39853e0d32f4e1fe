/*
 * Passes calls from the engine to the page's storage script, and the script's callbacks and
 * messages back to the engine's callback and log.
 */
#include "engine/base/web/WebStorage.hpp"

#include "engine/base/Log.hpp"

#include <emscripten.h>

// In engine/base/web/WebStorage.js.
extern "C" {
void WebStoreMount(const char* folder, const char* mirroredNames);
void WebStoreWritten(const char* path);
}

namespace {
Engine::WebStorage::LoadedCallback loadedCallback = nullptr;
}

// Called from the store's script.
extern "C" {
EMSCRIPTEN_KEEPALIVE void WebStorageLoaded() {
    if (loadedCallback) loadedCallback();
}
EMSCRIPTEN_KEEPALIVE void WebStorageReport(int level, const char* text) {
    if (level >= 2) Engine::Log::Error(text);
    else if (level == 1) Engine::Log::Warning(text);
    else Engine::Log::Info(text);
}
}

namespace Engine::WebStorage {

void Mount(const std::string& folder, const std::vector<std::string>& mirrored, LoadedCallback loaded) {
    // Stored before the script is called, so the callback is in place however soon the load is
    // reported.
    loadedCallback = loaded;
    std::string names;
    // Each name ends in a newline: "a" and "b" cross as one string, "a\nb\n".
    for (const std::string& name : mirrored) names += name + "\n";
    WebStoreMount(folder.c_str(), names.c_str());
}

void Written(const std::string& path) { WebStoreWritten(path.c_str()); }

} // namespace Engine::WebStorage
