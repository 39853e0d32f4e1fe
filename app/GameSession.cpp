/*
 * Carries a run from its data folder to the files it writes at the end. Start builds things up in
 * steps that depend on each other and returns at the first error, though a missing log file or
 * sound device only brings a warning. Frame feeds in events and steps the world, and Quit pauses
 * it and writes what was asked for. Events go through Deliver, which passes them to the world and
 * adds them to the recording. A wish to quit is just a flag, quitRequested_, which the host polls
 * before it calls Quit.
 */
#include "app/GameSession.hpp"

#include "app/autopilot/Autopilot.hpp"
#include "engine/animation/AnimationSystem.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/platform/Screen.hpp"
#include "engine/platform/Application.hpp"
#include "engine/base/DataFolder.hpp"
#include "engine/base/Files.hpp"
#include "engine/platform/Input.hpp"
#include "engine/base/QuitSignals.hpp"
#include "engine/platform/SceneManager.hpp"
#include "engine/platform/Vibration.hpp"
#include "engine/RegisterEngineTypes.hpp"
#include "engine/scene/SceneLoader.hpp"
#include "engine/scene/StateDump.hpp"
#include "game/RegisterGameTypes.hpp"
#include "game/persistence/SaveManager.hpp"

#ifdef GAME_HAS_OPENAL
#include "engine/audio/openal/OpenAlDevice.hpp"
#endif
#ifdef __EMSCRIPTEN__
#include "engine/audio/openal/web/WebAudioStart.hpp"
#include "engine/platform/web/WebVibrationMotor.hpp"
#endif

namespace App {

namespace {
constexpr const char* kGameFolderName = "forest-camp";
// game.log and the game.log.1 before it: enough for many sessions, never a disk's worth.
constexpr std::uint64_t kGameLogSizeLimit = 1 << 20;
}

// The world is not made until Start, so Frame, Deliver, GetWorld and Quit must not be called
// before it.
GameSession::GameSession(Options options) : options_(std::move(options)) {}

GameSession::~GameSession() {
    world_.reset(); // components may log while they go
    if (logFile_) Engine::Log::RemoveSink(logFile_);
}

namespace {

// A file the run writes when it ends must have a folder to go to, said before the run rather than after it.
std::optional<SessionError> CheckOutputFolder(const char* flag, const std::string& file) {
    // An empty name means that the flag was not given.
    if (file.empty()) return std::nullopt;
    // A bare name such as "run.json" has an empty parent path. Made absolute first, its folder is
    // the working directory and passes the check.
    std::filesystem::path folder = std::filesystem::absolute(file).parent_path();
    std::error_code error;
    // The form with an error code does not throw; a folder that cannot be examined is reported
    // like one that is missing.
    if (std::filesystem::is_directory(folder, error)) return std::nullopt;
    return SessionError{kExitBadFlag,
                        std::string(flag) + " " + file + ": the folder " + folder.string() + " does not exist"};
}

} // namespace

// The order matters: output folders are checked before anything is created, the lock comes before
// the log file, the types before the loader that needs them, and the game data before the first
// scene.
std::optional<SessionError> GameSession::Start(const std::filesystem::path& contentFolder) {
    for (auto [flag, file] :
         {std::pair{"--record", &options_.recordFile}, std::pair{"--dump", &options_.dumpFile},
          std::pair{"--screenshot", &options_.screenshotFile}, std::pair{"--audio-out", &options_.audioOutFile}})
        if (auto error = CheckOutputFolder(flag, *file)) return error;
    auto folder = Engine::DataFolder::Resolve(options_.dataDir, kGameFolderName);
    // A folder named by the player is a bad flag; without one the machine offers no place to run.
    if (!folder) return SessionError{options_.dataDir.empty() ? kExitCannotRun : kExitBadFlag, folder.Error()};
    dataFolder_ = *folder;
    Engine::FolderLock::Taken lock = Engine::FolderLock::Take(dataFolder_);
    // Only the kind Failed lets the run go on without a lock; its warning waits until the log file
    // is in place, so that it can be written there too.
    if (!lock && lock.Kind() != Engine::FolderLock::NotTaken::Failed) return SessionError{kExitCannotRun, lock.Error()};
    if (lock) folderLock_ = std::move(lock).Value();
    // Opened after the lock, so a run turned away because the folder is in use leaves the other
    // run's log alone.
    logFile_ = std::make_shared<Engine::FileSink>((dataFolder_ / "game.log").string(), kGameLogSizeLimit);
    if (logFile_->IsOpen()) Engine::Log::AddSink(logFile_);
    else
        Engine::Log::Warning("data folder: " + (dataFolder_ / "game.log").string() + " " + logFile_->Error() +
                             "; this run keeps no log file");
    // A folder that takes no lock file (read-only) still plays, as it did before there were locks.
    if (!folderLock_) Engine::Log::Warning("data folder: " + lock.Error() + "; running without the lock");

    std::optional<InputTimeline> timeline;
    if (!options_.inputFile.empty()) {
        auto loaded = InputTimeline::Load(options_.inputFile);
        // Loaded before the world exists, so a bad timeline ends the run early. A path that is no
        // file counts as a bad flag, faulty contents as bad data.
        if (auto* error = std::get_if<TimelineError>(&loaded))
            return error->notAFile ? SessionError{kExitBadFlag, "--input " + error->message}
                                   : SessionError{kExitBadData, error->message};
        timeline = std::move(std::get<InputTimeline>(loaded));
    }

    Engine::RegisterEngineTypes(registry_);
    Game::RegisterGameTypes(registry_);
    world_ = std::make_unique<Engine::World>(Engine::WorldOptions{options_.seed});
    Game::RegisterGameBehaviours(world_->System<Engine::AnimationSystem>().Behaviours(), registry_);

    auto& application = world_->System<Engine::Application>();
    application.SetDataFolder(dataFolder_);
    auto& input = world_->System<Engine::Input>();
    // A timeline's keys steer as a player's do (a recording repeats the run it recorded).
    if (timeline)
        timeline_.emplace(
            keyboardStick_, input, [this](const TimelineEvent& event) { Deliver(event); },
            [&timeline](InputSource::Deliver through) {
                // The source is made in here because the function it delivers through comes from
                // the wrapper around it. The local timeline is moved out, so this works for one
                // call, made before Start returns.
                return TimelineSource(std::move(*timeline), std::move(through));
            });
    // Set before a scene loads, so the first scene does not start with another size. A host that
    // draws sets it again each frame.
    world_->System<Engine::Screen>().SetSize(options_.screenWidth, options_.screenHeight);

    auto& loader = world_->System<Engine::SceneLoader>();
    loader.Configure(registry_, contentFolder);
    if (auto loaded = loader.LoadGameData(); !loaded) return SessionError{kExitBadData, loaded.Error()};

    world_->System<Engine::SceneManager>().SetSceneBuilder(
        [&loader](Engine::World&, int buildIndex) { return loader.LoadSceneByBuildIndex(buildIndex); });

    OpenSound();
    OpenVibration();
    application.AddStartHook(&Game::SaveLoadSystem::SaveManager::OnGameStarted);
    // The autopilot also plays through Deliver, so its events end up in a recording.
    if (options_.autopilot)
        AddInputSource(std::make_unique<Autopilot>([this](const TimelineEvent& event) { Deliver(event); }));
    // Comes after the start hook is added, which would otherwise miss the start, and before the
    // first scene is loaded.
    application.Start();
    return LoadFirstScene();
}

std::optional<SessionError> GameSession::LoadFirstScene() {
    // A scene file wins over a build index if both were given. It is found from the working
    // directory, not the content folder, and is made active here because this path does not use
    // the scene manager.
    if (!options_.sceneFile.empty()) {
        auto scene = world_->System<Engine::SceneLoader>().LoadScene(std::filesystem::absolute(options_.sceneFile));
        if (!scene) return SessionError{kExitBadData, scene.Error()};
        world_->SetActiveScene(**scene);
        return std::nullopt;
    }
    if (options_.sceneIndex) {
        // Checked here, so that the scene manager does not log what the caller prints.
        auto scenes = world_->System<Engine::SceneLoader>().ReadBuildList();
        // The cast relies on the command line having refused negative indexes. With 3 scenes
        // listed, 2 is the last valid index and 3 is refused. If the list cannot be read, the
        // check is skipped and the load below reports its own error.
        if (scenes && static_cast<std::size_t>(*options_.sceneIndex) >= scenes->size())
            return SessionError{kExitBadFlag, "--scene " + std::to_string(*options_.sceneIndex) +
                                                  ": no scene has that build index (build.json lists " +
                                                  std::to_string(scenes->size()) + ")"};
    }
    std::string error = world_->System<Engine::SceneManager>().LoadScene(options_.sceneIndex.value_or(0));
    if (!error.empty()) return SessionError{kExitBadData, error};
    return std::nullopt;
}

void GameSession::OpenSound() {
    auto& audio = world_->System<Engine::AudioSystem>();
    audio.LoadSettings();
    // Added before the headless return below, so that a run without a sound device can still write
    // its sound to a file.
    if (!options_.audioOutFile.empty())
        audioCapture_ = &static_cast<Engine::WavCapture&>(
            audio.AddOutput(std::make_unique<Engine::WavCapture>(options_.audioOutFile)));
    if (options_.headless) return;
#ifdef GAME_HAS_OPENAL
    std::string error;
    if (auto device = Engine::OpenAlDevice::Open(error)) {
        Engine::Log::Info("sound: " + device->Description());
        audio.AddOutput(std::move(device));
#ifdef __EMSCRIPTEN__
        Engine::WebAudio::StartOnFirstInput();
#endif
        return;
    }
    Engine::Log::Warning("sound: " + error + "; the game runs silent");
#else
    Engine::Log::Warning("sound: this build has no sound device (OpenAL was missing); the game runs silent");
#endif
}

void GameSession::OpenVibration() {
    auto& vibration = world_->System<Engine::Vibration>();
    vibration.LoadSettings();
#ifdef __EMSCRIPTEN__
    vibration.SetMotor(Engine::WebVibrationMotor::Open());
#endif
}

void GameSession::Deliver(const TimelineEvent& event) {
    auto& input = world_->System<Engine::Input>();
    auto& application = world_->System<Engine::Application>();
    switch (event.type) {
    case TimelineEventType::PointerDown: input.PushPointer(Engine::PointerPhase::Down, 0, event.position); break;
    case TimelineEventType::PointerMove: input.PushPointer(Engine::PointerPhase::Move, 0, event.position); break;
    case TimelineEventType::PointerUp: input.PushPointer(Engine::PointerPhase::Up, 0, event.position); break;
    case TimelineEventType::KeyDown:
    case TimelineEventType::KeyUp: {
        input.PushKey(event.key, event.type == TimelineEventType::KeyDown);
        break;
    }
    case TimelineEventType::Pause: application.SetPaused(true); break;
    case TimelineEventType::Resume: application.SetPaused(false); break;
    // Sets only the flag; the pause and the output files are left to Quit.
    case TimelineEventType::Quit: quitRequested_ = true; break;
    }
    if (!options_.recordFile.empty()) {
        TimelineEvent stamped = event;
        // Stamped with this session's clock in place of the event's own time, so a replay brings
        // it at the same point of the run. Keys are recorded as keys: the pointer moves that the
        // keyboard stick makes of them go straight to the input and are made anew on replay.
        stamped.time = clock_;
        recording_ += InputTimeline::Format(stamped);
        recording_ += '\n';
    }
}

void GameSession::Frame(float frameTime) {
    // The second condition keeps a signal from being recorded again in later frames.
    if (Engine::QuitSignals::Received() && !quitRequested_) {
        Engine::Log::Info("quit: " + Engine::QuitSignals::ReceivedName() + " received");
        TimelineEvent quit;
        quit.type = TimelineEventType::Quit; // as closing the window: recorded, then a pause and the save
        Deliver(quit);
    }
    if (timeline_) timeline_->Frame(*world_, clock_);
    // A quit from the timeline or a signal ends the frame before the world moves on.
    if (quitRequested_) return;
    for (const auto& source : sources_) source->Frame(*world_, clock_);
    world_->Step(frameTime);
    // The sound of the frame, silent while paused, however long the frame was.
    world_->System<Engine::AudioSystem>().Render(frameTime);
    // The session's clock runs on through a pause, when the world's game time stands still.
    if (frameTime > 0) clock_ += frameTime;
    // Leaves a billionth of a second for rounding in the sum. With frames of 0.25 s and --seconds
    // 1 the flag is set after the fourth step, which still runs in full.
    if (options_.seconds && clock_ >= *options_.seconds - 1e-9) quitRequested_ = true;
}

std::optional<SessionError> GameSession::Quit() {
    // A second call writes nothing and reports no error, even if the first one failed.
    if (quitDone_) return std::nullopt;
    quitDone_ = true;
    quitRequested_ = true;
    // A player's quit arrives as a pause first, so scripted runs save the same way.
    world_->System<Engine::Application>().SetPaused(true);
    // Each file is tried even when an earlier one failed; if several fail, the last failure is
    // returned.
    std::optional<SessionError> failure;
    if (!options_.dumpFile.empty()) {
        std::string dump = Engine::DumpState(*world_, registry_).dump(2) + "\n";
        if (!Engine::Files::WriteAllText(options_.dumpFile, dump))
            failure = SessionError{kExitBadFlag, "--dump " + options_.dumpFile + ": the file could not be written"};
    }
    if (audioCapture_ && !audioCapture_->Finish())
        failure =
            SessionError{kExitBadFlag, "--audio-out " + options_.audioOutFile + ": the file could not be written"};
    // The pause above went straight to the application and not through Deliver, so it is not in
    // the recording.
    if (!options_.recordFile.empty() && !Engine::Files::WriteAllText(options_.recordFile, recording_))
        failure = SessionError{kExitBadFlag, "--record " + options_.recordFile + ": the file could not be written"};
    return failure;
}

} // namespace App
