/*
 * Turns the JSON files of the data folder into assets, templates and scenes of the world.
 * Configure has to come first, since the loads go through Registry(), which throws until then.
 * LoadGameData fills the TemplateStore and the AssetStore once and keeps the parsed templates in
 * templates_, which later scene builds are given too. A scene goes from build index to file to
 * text, and LoadSceneText does the building. Faults in the data travel as LoadError inside and
 * leave the public loads as a Failure, while other exceptions are rethrown after the same
 * clean-up.
 */
#include "engine/scene/SceneLoader.hpp"

#include "engine/core/World.hpp"
#include "engine/scene/AssetStore.hpp"
#include "engine/scene/SceneParts.hpp"
#include "engine/scene/TemplateStore.hpp"
#include "engine/scene/TypeRegistry.hpp"

#include <algorithm>
#include <deque>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace fs = std::filesystem;

namespace Engine {

namespace {

// A file's whole text; a LoadError naming the file when it cannot be read.
std::string ReadTextFile(const fs::path& path, const std::string& display) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw LoadError(display + ": the file cannot be read");
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Reads and parses a data file; a fault becomes a LoadError naming the file.
DataNode ReadDataFile(const fs::path& path, const std::string& display) {
    std::string text = ReadTextFile(path, display);
    try {
        return ParseData(text);
    } catch (const DataError& error) {
        // A DataError knows its line but not its file, so the name is added here; no object or
        // field is known yet while the text is being parsed.
        throw LoadError(FormatLoadError(display, error.Line(), {}, {}, error.Detail()));
    }
}

// The .json files below a folder, in a stable order; none when there is no folder.
std::vector<fs::path> JsonFilesBelow(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code error;
    // The error_code overload returns false for a missing folder instead of throwing, which makes
    // every data folder optional.
    if (!fs::is_directory(folder, error)) return files;
    for (auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    // Directory iteration has no specified order. Sorting keeps the load order, and which of two
    // clashing files gets reported, the same from run to run.
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

void SceneLoader::Configure(const TypeRegistry& registry, fs::path dataFolder) {
    registry_ = &registry;
    dataFolder_ = std::move(dataFolder);
}

const TypeRegistry& SceneLoader::Registry() const {
    if (!registry_) throw std::logic_error("the SceneLoader has no type registry yet (SceneLoader::Configure)");
    return *registry_;
}

std::string SceneLoader::DisplayName(const fs::path& file) const {
    // Works on the path text alone, without touching the disk. With data folder "data",
    // "data/scenes/Camp.json" becomes "scenes/Camp.json"; a file elsewhere gives a relative path
    // that is empty or starts with "..", and is then shown as it was passed.
    fs::path relative = file.lexically_relative(dataFolder_);
    bool inside = !relative.empty() && *relative.begin() != "..";
    return (inside ? relative : file).generic_string();
}

ObjectBuilder SceneLoader::MakeBuilder() {
    // Scenes look assets up in the store, where LoadGameData has put them. LoadGameData itself
    // needs a different lookup, as its assets are not in the store yet.
    AssetStore& assets = GetWorld().System<AssetStore>();
    return ObjectBuilder(GetWorld(), Registry(), GetWorld().System<TemplateStore>(), templates_,
                         [&assets](std::string_view name) { return assets.Find(name); });
}

Result<void> SceneLoader::LoadGameData() {
    const TypeRegistry& registry = Registry();
    // The flag is set only at the very end, so a load that returned a Failure can be tried again.
    if (gameDataLoaded_) return Failure{"the game data is loaded already"};
    if (GetWorld().IsConstructing()) throw std::logic_error("load the game data outside any construction scope");
    // Checked before anything is built, so a bad build list leaves nothing to undo. The list
    // itself is not kept.
    if (auto buildList = ReadBuildList(); !buildList) return Failure{buildList.Error()};

    TemplateStore& templateStore = GetWorld().System<TemplateStore>();
    AssetStore& assetStore = GetWorld().System<AssetStore>();
    std::vector<std::unique_ptr<Asset>> assets;
    std::vector<std::string> assetFiles;
    // References to the nodes are handed to the builder while more are appended; a deque keeps
    // them valid as it grows, where a vector could move its elements.
    std::deque<DataNode> assetNodes; // read in the second pass, so kept until then
    try {
        const fs::path templateFolder = dataFolder_ / "templates";
        for (const fs::path& file : JsonFilesBelow(templateFolder)) {
            std::string name = file.lexically_relative(templateFolder).replace_extension().generic_string();
            std::string display = DisplayName(file);
            // Every template is parsed before the first is built, so the builder has the complete
            // map whichever template it starts with.
            templates_.emplace(name, TemplateSource{name, display, ReadDataFile(file, display)});
        }
        // Assets of this load are searched first because they reach the store only at the end; the
        // store then supplies those that were there before. The vector is captured by reference,
        // so assets taken later are found as well.
        ObjectBuilder builder(GetWorld(), registry, templateStore, templates_, [&](std::string_view name) -> Asset* {
            for (auto& asset : assets)
                if (asset->GetName() == name) return asset.get();
            return assetStore.Find(name);
        });
        // An asset's name must be new; `nameLine` is where the file gives it.
        auto take = [&](std::unique_ptr<Asset> asset, const std::string& display, int nameLine) {
            const std::string& name = asset->GetName();
            auto same = std::find_if(assets.begin(), assets.end(), [&](auto& a) { return a->GetName() == name; });
            if (same != assets.end() || assetStore.Find(name)) {
                std::string other = same != assets.end() ? assetFiles[std::size_t(same - assets.begin())] : "code";
                throw LoadError(FormatLoadError(display, nameLine, "asset \"" + name + "\"", {},
                                                "the name is taken already, by " + other));
            }
            // The two vectors grow together: the index of an asset is also the index of its file,
            // which the clash message above relies on.
            assets.push_back(std::move(asset));
            assetFiles.push_back(display);
        };
        // The modules' own folders come first, as templates and assets name what they hold.
        for (const ModuleDataFolder& folder : registry.DataFolders()) {
            for (const fs::path& file : JsonFilesBelow(dataFolder_ / folder.folder)) {
                std::string display = DisplayName(file);
                DataNode node = ReadDataFile(file, display);
                take(folder.read(GetWorld(), node, display), display, node.Line());
            }
        }
        for (auto& [name, source] : templates_) templateStore.Add(name, builder.BuildTemplate(source));
        for (const fs::path& file : JsonFilesBelow(dataFolder_ / "assets")) {
            std::string display = DisplayName(file);
            const DataNode& node = assetNodes.emplace_back(ReadDataFile(file, display));
            // A name clash is reported at the "name" member if the file has one, otherwise at the
            // line of the whole node.
            const DataNode* nameNode = node.IsObject() ? node.Find("name") : nullptr;
            take(builder.CreateAsset(node, display, file.stem().string()), display,
                 (nameNode ? *nameNode : node).Line());
        }
        // Runs once all templates and assets exist, so that a field can refer to any of them
        // regardless of file order.
        builder.ReadAllFields();
    } catch (const LoadError& error) {
        // Both must go: emplace does not replace an existing key, so a source left in templates_
        // would hide the corrected file on the next try. The assets need no such step, as they are
        // still in the local vector.
        templateStore.Clear();
        templates_.clear();
        return Failure{error.what()};
    } catch (...) {
        templateStore.Clear();
        templates_.clear();
        throw;
    }
    // Handed over only after every field has been read, so a failed load adds nothing to the
    // store.
    for (auto& asset : assets) assetStore.Add(std::move(asset));
    gameDataLoaded_ = true;
    return {};
}

Result<std::vector<std::string>> SceneLoader::ReadBuildList() const {
    std::vector<std::string> scenes;
    const fs::path file = dataFolder_ / "build.json";
    std::error_code missing;
    // With the error_code overload, a path that cannot be examined also counts as having no build
    // list.
    if (!fs::exists(file, missing)) return scenes; // no build list: no scenes
    try {
        DataNode root = ReadDataFile(file, "build.json");
        try {
            root.ExpectOnly({"scenes"});
            for (const DataNode& entry : root.Get("scenes").Items()) {
                const std::string& scene = entry.AsText();
                // The number of scenes accepted so far is the build index of this entry: after two
                // good entries, a bad third one is reported as "scene 2".
                if (!fs::is_regular_file(dataFolder_ / scene))
                    throw DataError(entry.Line(), "scene " + std::to_string(scenes.size()) + ", \"" + scene +
                                                      "\", is not a file of the data folder");
                scenes.push_back(scene);
            }
        } catch (const DataError& error) {
            throw LoadError(FormatLoadError("build.json", error.Line(), {}, {}, error.Detail()));
        }
    } catch (const LoadError& error) { return Failure{error.what()}; }
    return scenes;
}

Result<Scene*> SceneLoader::LoadSceneByBuildIndex(int buildIndex) {
    // Read from disk on each call, so the index refers to build.json as it is now, not as it was
    // when the game data was loaded.
    auto scenes = ReadBuildList();
    if (!scenes) return Failure{scenes.Error()};
    if (buildIndex < 0 || static_cast<std::size_t>(buildIndex) >= scenes->size())
        return Failure{"no scene has build index " + std::to_string(buildIndex) + " (build.json lists " +
                       std::to_string(scenes->size()) + ")"};
    return LoadScene((*scenes)[static_cast<std::size_t>(buildIndex)], buildIndex);
}

Result<Scene*> SceneLoader::LoadScene(const fs::path& file, int buildIndex) {
    const fs::path path = file.is_absolute() ? file : dataFolder_ / file;
    const std::string display = DisplayName(path);
    std::string text;
    try {
        text = ReadTextFile(path, display);
    } catch (const LoadError& error) { return Failure{error.what()}; }
    return LoadSceneText(text, display, buildIndex);
}

Result<Scene*> SceneLoader::LoadSceneText(std::string_view text, const std::string& fileName, int buildIndex) {
    Registry(); // fails early when not configured
    // The scene roots point into this node and into the part files held by `roots`, so both are
    // declared here to outlive the builder's work.
    DataNode root;
    // The name used when the text gives none: "scenes/Camp.json" yields "Camp".
    std::string name = fs::path(fileName).stem().string();
    const DataNode* objects = nullptr;
    try {
        root = ParseData(text);
        root.ExpectOnly({"name", "objects"});
        if (const DataNode* given = root.Find("name")) name = given->AsText();
        objects = root.Find("objects");
    } catch (const DataError& error) {
        return Failure{FormatLoadError(fileName, error.Line(), {}, {}, error.Detail())};
    }

    // Parsing and part expansion finish before the scene is created, so their failures can return
    // without any undoing. A text without "objects" makes an empty scene.
    SceneRoots roots;
    try {
        if (objects) {
            roots = ExpandSceneParts(
                *objects, fileName, [this](const std::string& part) { return ReadDataFile(dataFolder_ / part, part); });
        }
    } catch (const LoadError& error) { return Failure{error.what()}; }

    World& world = GetWorld();
    Scene& scene = world.CreateScene(name, buildIndex);
    World::ConstructionScope construction(world);
    // On failure both: abandoning drops what was built when this is the
    // outermost scope; unloading the new scene also covers an outer scope
    // that would otherwise wake the remains.
    try {
        ObjectBuilder builder = MakeBuilder();
        // All objects are built before any field is read, so a reference may name an object that
        // comes later in the file.
        builder.BuildSceneRoots(roots.roots, scene);
        builder.ReadAllFields();
    } catch (const LoadError& error) {
        construction.Abandon();
        world.UnloadScene(scene);
        return Failure{error.what()};
    } catch (...) {
        construction.Abandon();
        world.UnloadScene(scene);
        throw;
    }
    return &scene;
}

} // namespace Engine
