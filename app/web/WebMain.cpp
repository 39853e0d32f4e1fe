// The game in a browser page: the data folder is loaded from the page's
// persistent storage first, so that the save manager's start sees the saved
// game, then the page's frames run the session.
#include "app/GameSession.hpp"
#include "app/web/WebRunner.hpp"
#include "engine/base/web/WebStorage.hpp"

#include <optional>

namespace {

// The mounted store; the game's files go straight into it.
constexpr const char* kStoreFolder = "/persistent/forest-camp";
// The save and the settings that name its scene: each written copy of these
// must outlive a page closed right after it.
const std::vector<std::string> kMirroredFiles = {"save.data", "settings.json"};

// The session lives as long as the page: main returns, the page's frames go on.
std::optional<App::GameSession> session;

void OnStoreLoaded() { App::RunWebPage(*session); }

} // namespace

int main() {
    App::Options options;
    options.dataDir = kStoreFolder;
    session.emplace(options);
    Engine::WebStorage::Mount(kStoreFolder, kMirroredFiles, &OnStoreLoaded);
    return 0;
}
