/*
 * Flattens the camp scene into one list of roots: plain entries are copied, and each include is
 * replaced by roots from the part it names. Files are parsed without exceptions, so broken text
 * becomes a discarded value.
 */
#include "tests/app/CampSceneText.hpp"

#include <algorithm>
#include <fstream>
#include <map>
#include <string>

namespace TestSupport {

namespace {

nlohmann::json ReadData(const std::string& file) {
    std::ifstream in(std::string(GAME_DATA_DIR) + "/" + file);
    return nlohmann::json::parse(in, nullptr, false);
}

} // namespace

nlohmann::json CampSceneRoots() {
    nlohmann::json scene = ReadData("scenes/Camp.json");
    nlohmann::json roots = nlohmann::json::array();
    if (scene.is_discarded() || !scene["objects"].is_array()) return roots;
    std::map<std::string, nlohmann::json> parts;
    for (const nlohmann::json& entry : scene["objects"]) {
        if (!entry.contains("include")) {
            roots.push_back(entry);
            continue;
        }
        const std::string file = entry["include"].get<std::string>();
        // Several includes can draw on one part, so it is read only once.
        if (!parts.contains(file)) parts[file] = ReadData(file);
        const nlohmann::json& part = parts[file];
        if (part.is_discarded()) return nlohmann::json::array();
        // Without a list of names every root is taken; with one, only those listed, in the part's
        // order.
        for (const nlohmann::json& root : part["objects"])
            if (!entry.contains("objects") || std::find(entry["objects"].begin(), entry["objects"].end(),
                                                        root.value("name", "")) != entry["objects"].end())
                roots.push_back(root);
    }
    return roots;
}

} // namespace TestSupport
