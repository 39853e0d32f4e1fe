#pragma once
// The application as the platform sees it: the data folder with its settings
// store, the start hooks, and pause and resume.
//
//   auto& app = world.System<Engine::Application>();
//   app.SetDataFolder(folder);             // loads settings.json from it
//   app.AddStartHook(&SomeClass::OnStart); // before Start
//   app.Start();                           // hooks run once, then load the first scene
//   ... world.Step(dt) ...                 // one resume arrives at the end of the first frame
//   app.SetPaused(true);                   // window iconified, page hidden, a script
//
// Pause and resume reach every active component (World::SetApplicationPaused);
// from a pause to the resume the world's Step runs no game time at all.
// Only changes are delivered: pausing a paused application does nothing. The
// resume that follows start-up is delivered even though the application was
// never paused, unless a real pause came first.
#include "engine/core/WorldSystem.hpp"
#include "engine/base/SettingsStore.hpp"

#include <filesystem>
#include <functional>
#include <vector>

namespace Engine {

class Application : public WorldSystem {
public:
    using StartHook = std::function<void()>;

    explicit Application(World& world) : WorldSystem(world) {}

    // --- data folder and settings
    // The folder must exist (DataFolder::Resolve makes it). Loads its settings store.
    void SetDataFolder(std::filesystem::path folder);
    // Empty until set: then nothing is stored and the settings live in memory.
    const std::filesystem::path& DataFolderPath() const { return dataFolder_; }
    // A file of the data folder (empty path when there is no data folder).
    std::filesystem::path DataFile(std::string_view name) const;
    // False when the data folder was found read-only (reported once, when it was set).
    bool CanWriteDataFolder() const { return !dataFolder_.empty() && dataFolderWritable_; }
    SettingsStore& Settings() { return settings_; }
    // Writes the settings store when it changed; a read-only data folder was
    // reported at start, once, so then the values stay in memory.
    void FlushSettings();

    // --- lifecycle
    // Hooks added after Start never run.
    void AddStartHook(StartHook hook);
    // Runs the start hooks, once per application; later calls do nothing.
    void Start();
    bool HasStarted() const { return started_; }

    void SetPaused(bool paused);
    bool IsPaused() const { return paused_; }

    void OnFrameEnd() override;

private:
    void Deliver(bool paused);

    std::filesystem::path dataFolder_;
    bool dataFolderWritable_ = false;
    SettingsStore settings_;
    std::vector<StartHook> startHooks_;
    bool started_ = false;
    bool paused_ = false;
    bool startupResumePending_ = false;
};

} // namespace Engine
