#include "game/level/AppController.hpp"

#include "engine/core/World.hpp"
#include "engine/platform/Application.hpp"
#include "engine/scene/TypeBuilder.hpp"

#include <cmath>
#include <limits>

Engine::Ref<AppController> AppController::instance;

namespace {
const std::string kDifficulty = "Normal";
const std::string kResult = "Win";
} // namespace

void AppController::Describe(Engine::TypeBuilder<AppController>& type) {
    type.Field("level", &AppController::level)
        .Field("procent", &AppController::procent)
        .Field("viewADSCount", &AppController::viewADSCount)
        .Field("allGame", &AppController::allGame)
        .Field("abTest", &AppController::abTest)
        .Operation("ReportExit", &AppController::ReportExit);
}

void AppController::Awake() {
    instance = this;
    level = 1;
}

void AppController::OnDestroy() {
    // Only the registered controller clears the pointer, so destroying an older one does not
    // unregister its successor.
    if (instance == this) instance.Reset();
}

void AppController::Start() {
    abTest = "Normal";
    CountStart();
    levelStartData.Set("level_number", level);
    SetLevelKeys(levelStartData);
    Send("level_start", levelStartData);
    levelStarted = true;
}

void AppController::CountStart() {
    Engine::Application& application = GetWorld().System<Engine::Application>();
    Engine::SettingsStore& settings = application.Settings();
    // With nothing stored the default 0 makes the first start count as 1.
    std::int32_t before = settings.GetInt(kStartsKey, 0);
    // A count at the top of the range (an edited file) stays there instead of overflowing.
    allGame = before < std::numeric_limits<std::int32_t>::max() ? before + 1 : before;
    settings.SetInt(kStartsKey, allGame);
    // Written at once: a run that crashes before its first pause still counts.
    application.FlushSettings();
}

void AppController::FixedUpdate() {
    // The step as the designer wrote it (0.02, not the float just short of it), to the microsecond.
    double step = GetWorld().GetTime().FixedDeltaTime();
    timeInLevelMicroseconds += std::llround(step * kMicrosecondsPerSecond);
}

void AppController::OnApplicationPause(bool paused) {
    if (paused) ReportExit();
}

void AppController::ReportExit() {
    // A pause can come before the first frame (a page hidden while it loads):
    // the level has not started, so it has not finished either.
    if (!levelStarted) return;
    if (procent > kFullProgress) procent = kFullProgress;
    levelExitData.Set("level_finish", level);
    SetLevelKeys(levelExitData);
    levelExitData.Set("result", kResult)
        .Set("time", TimeInLevel())
        .Set("progress", procent)
        .Set("continue", viewADSCount);
    Send("level_finish", levelExitData);
}

void AppController::SetLevelKeys(Engine::AnalyticsParameters& parameters) const {
    parameters.Set("level_name", level)
        .Set("level_count", allGame)
        .Set("level_diff", kDifficulty)
        .Set("level_loop", level)
        .Set("level_random", 0)
        .Set("level_type", abTest);
}

void AppController::Send(const char* eventName, const Engine::AnalyticsParameters& parameters) {
    auto& analytics = GetWorld().System<Engine::AnalyticsClient>();
    // Report hands over the event and Send follows at once, as the application may be pausing.
    analytics.Report(eventName, parameters);
    analytics.Send();
}
