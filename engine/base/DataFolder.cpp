/*
 * Settles on one candidate folder and then makes it, reporting failure as text. A candidate that
 * cannot be created ends the search instead of moving on to the next. Variables come through the
 * passed-in function, so a caller can supply its own values.
 */
#include "engine/base/DataFolder.hpp"

#include <cstdlib>
#include <system_error>

namespace Engine {

std::optional<std::string> DataFolder::ProcessEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (!value) return std::nullopt;
    // Copied, since a later change of the environment may invalidate getenv's pointer.
    return std::string(value);
}

Result<std::filesystem::path> DataFolder::Resolve(std::string_view overridePath, std::string_view gameName,
                                                  const Environment& environment) {
    namespace fs = std::filesystem;
    fs::path chosen;
    // Tells the failure texts below where the choice came from.
    std::string source;
    if (!overridePath.empty()) {
        chosen = fs::path(overridePath);
        source = "the data folder given";
    } else if (auto xdg = environment("XDG_DATA_HOME"); xdg && fs::path(*xdg).is_absolute()) {
        // A relative XDG_DATA_HOME is invalid and is ignored, as the base directory rules say.
        chosen = fs::path(*xdg) / gameName;
        source = "the data folder below XDG_DATA_HOME";
    } else if (auto home = environment("HOME"); home && !home->empty()) {
        chosen = fs::path(*home) / ".local" / "share" / gameName;
        source = "the data folder below HOME";
    } else {
        return Failure{"no data folder: neither XDG_DATA_HOME nor HOME is set; pass --data-dir DIR"};
    }

    std::error_code error;
    // If this fails, the path is used as it was; create_directories then sets `error` anew.
    fs::path absolute = fs::absolute(chosen, error);
    if (!error) chosen = absolute;
    fs::create_directories(chosen, error);
    if (error) return Failure{source + " " + chosen.string() + " cannot be created: " + error.message()};
    if (!fs::is_directory(chosen, error)) return Failure{source + " " + chosen.string() + " is not a folder"};
    return chosen;
}

} // namespace Engine
