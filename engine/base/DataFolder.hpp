#pragma once
// The application data folder: where the save file, the settings store, the
// analytics log and the game log live. The caller's override (a --data-dir
// flag) wins; else $XDG_DATA_HOME/<game>, else ~/.local/share/<game>.
#include "engine/base/Result.hpp"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

class DataFolder {
public:
    // Looks up an environment variable; nullopt when it is not set.
    using Environment = std::function<std::optional<std::string>(const char* name)>;
    static std::optional<std::string> ProcessEnvironment(const char* name);

    // Chooses the folder and creates it (with its parents) when missing, or
    // says why no folder could be found or made.
    // `gameName` is the folder's name below the user's data home.
    static Result<std::filesystem::path> Resolve(std::string_view overridePath, std::string_view gameName,
                                                 const Environment& environment = ProcessEnvironment);
};

} // namespace Engine
