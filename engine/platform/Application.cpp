/*
 * Holds the data folder with its settings and passes pause changes on to the world. Start runs the
 * hooks and arms one resume, which the next frame end delivers unless a change of pause state came
 * first.
 */
#include "engine/platform/Application.hpp"

#include "engine/base/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/base/Files.hpp"

namespace Engine {

void Application::SetDataFolder(std::filesystem::path folder) {
    // Stored first, because DataFile builds the settings path from it.
    dataFolder_ = std::move(folder);
    settings_ = SettingsStore(DataFile("settings.json"));
    settings_.Load();
    // Said once here; the saves that follow do not try again.
    std::optional<std::string> problem;
    if (!dataFolder_.empty()) problem = Files::CannotWriteIn(dataFolder_);
    dataFolderWritable_ = !problem;
    if (problem) Log::Error("progress will not be saved: " + *problem);
}

void Application::FlushSettings() {
    if (CanWriteDataFolder()) settings_.Flush();
}

std::filesystem::path Application::DataFile(std::string_view name) const {
    if (dataFolder_.empty()) return {};
    return dataFolder_ / name;
}

void Application::AddStartHook(StartHook hook) {
    if (!started_) startHooks_.push_back(std::move(hook));
}

void Application::Start() {
    if (started_) return;
    started_ = true;
    startupResumePending_ = true;
    std::vector<StartHook> hooks;
    // The hooks move to a local list, so the loop does not depend on the member; a hook added by a
    // running hook is ignored, since the application already counts as started.
    hooks.swap(startHooks_);
    for (auto& hook : hooks) hook();
}

void Application::SetPaused(bool paused) {
    if (paused == paused_) return;
    // A real pause before the start-up resume makes that resume stale; the next real one follows.
    startupResumePending_ = false;
    Deliver(paused);
}

void Application::OnFrameEnd() {
    if (!startupResumePending_) return;
    startupResumePending_ = false;
    Deliver(false);
}

void Application::Deliver(bool paused) {
    paused_ = paused;
    GetWorld().SetApplicationPaused(paused);
}

} // namespace Engine
