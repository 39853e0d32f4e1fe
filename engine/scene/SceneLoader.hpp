#pragma once
// Loading of the game's data folder (see data/README.md for the formats):
//   <module folders>      read by the modules' readers (TypeRegistry::AddDataFolder),
//                         e.g. animators/**/*.json: animator controllers, assets named after their files
//   templates/**/*.json   object trees, instanced from data and from code
//   assets/**/*.json      shared configuration objects, one per file
//   scenes/*.json         scenes, listed by build index in build.json
//
// Every load is all or nothing: a fault in the data stops it with one message
// naming the file, the line, the object (or asset) and the field, and leaves
// the world as it was. Scenes are built inside a World::ConstructionScope, so
// their objects wake together when the load ends.
#include "engine/base/Result.hpp"
#include "engine/core/WorldSystem.hpp"
#include "engine/scene/ObjectBuilder.hpp"

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Scene;
class TypeRegistry;

class SceneLoader : public WorldSystem {
public:
    using WorldSystem::WorldSystem;

    // The registry must outlive the world.
    void Configure(const TypeRegistry& registry, std::filesystem::path dataFolder);
    bool IsConfigured() const { return registry_ != nullptr; }
    // Throws std::logic_error when not configured.
    const TypeRegistry& Registry() const;
    const std::filesystem::path& DataFolder() const { return dataFolder_; }

    // Loads every template and every asset (enabling the assets), once, at
    // world start, outside any construction scope; also checks build.json.
    Result<void> LoadGameData();

    // The scene files of build.json (relative to the data folder), by build index.
    // No build.json lists no scenes.
    Result<std::vector<std::string>> ReadBuildList() const;
    // Builds the scene of that build index as a new scene of the world, next
    // to the loaded ones; the caller unloads and activates scenes as it sees fit.
    // The new scene is never null.
    Result<Scene*> LoadSceneByBuildIndex(int buildIndex);
    // A scene file, relative to the data folder or absolute.
    Result<Scene*> LoadScene(const std::filesystem::path& file, int buildIndex = -1);
    // A scene from JSON text; `fileName` names it in messages and, without
    // its extension, names the scene unless the text gives a "name".
    Result<Scene*> LoadSceneText(std::string_view text, const std::string& fileName, int buildIndex = -1);

private:
    ObjectBuilder MakeBuilder();
    std::string DisplayName(const std::filesystem::path& file) const;

    const TypeRegistry* registry_ = nullptr;
    std::filesystem::path dataFolder_;
    std::map<std::string, TemplateSource, std::less<>> templates_;
    bool gameDataLoaded_ = false;
};

} // namespace Engine
