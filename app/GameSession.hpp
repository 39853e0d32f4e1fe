#pragma once
// One run of the game, shared by the window and the headless mode: the data
// folder and its log, the type registry, the world with its game data and
// first scene, input events (from the window or a timeline), recording, the
// quit (a pause first, so the run saves like a player's would; also on a
// quit signal) and the dump. The data folder is locked for the whole run.
#include "app/CommandLine.hpp"
#include "app/input/InputSource.hpp"
#include "app/KeyboardStickSource.hpp"
#include "engine/audio/WavCapture.hpp"
#include "engine/base/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/base/FolderLock.hpp"
#include "engine/scene/TypeRegistry.hpp"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace App {

// Exit statuses of the game executable.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitCannotRun = 1; // no display, no data folder, the folder in use
inline constexpr int kExitBadFlag = 2;
inline constexpr int kExitBadData = 3;

struct SessionError {
    int exitCode;
    std::string message;
};

class GameSession {
public:
    explicit GameSession(Options options);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Prepares everything up to the first scene; an error says what and where.
    std::optional<SessionError> Start(const std::filesystem::path& contentFolder = GAME_DATA_DIR);

    // Delivers an input event now, as it came (and records it at the session's clock). Keys steer the
    // joystick only through a source with the keyboard stick over it, as the timeline's do.
    void Deliver(const TimelineEvent& event);
    // The stick every source's keys steer with: one, as the player has one keyboard.
    KeyboardStick& Keyboard() { return keyboardStick_; }
    // A source whose events each frame brings, after the timeline's (the autopilot is added by
    // Start when the options ask for it).
    void AddInputSource(std::unique_ptr<InputSource> source) { sources_.push_back(std::move(source)); }
    // One frame: the timeline's events that are due, the other sources', then the world's step.
    void Frame(float frameTime);
    // Seconds of frames this session ran, pauses included (timelines and --seconds count these).
    double Clock() const { return clock_; }
    bool WantsQuit() const { return quitRequested_; }
    // No timeline, or every event of it delivered.
    bool TimelineFinished() const { return !timeline_ || timeline_->Wrapped().Finished(); }
    // A pause, then the dump and the recording; returns an error when a file could not be written.
    std::optional<SessionError> Quit();

    Engine::World& GetWorld() { return *world_; }
    const Engine::TypeRegistry& Registry() const { return registry_; }
    const std::filesystem::path& DataFolder() const { return dataFolder_; }
    const Options& GetOptions() const { return options_; }

private:
    std::optional<SessionError> LoadFirstScene();
    // The WAV capture when asked for, and the sound device in a window or a page.
    void OpenSound();
    // The vibration switch; the browser's vibration interface where the page has one.
    void OpenVibration();

    Options options_;
    std::filesystem::path dataFolder_;
    std::unique_ptr<Engine::FolderLock> folderLock_; // released last, after the world's final writes
    std::shared_ptr<Engine::FileSink> logFile_;
    Engine::TypeRegistry registry_;
    std::unique_ptr<Engine::World> world_;
    KeyboardStick keyboardStick_;
    std::optional<KeyboardStickSource<TimelineSource>> timeline_;
    std::vector<std::unique_ptr<InputSource>> sources_;
    Engine::WavCapture* audioCapture_ = nullptr; // owned by the world's audio system
    std::string recording_;
    double clock_ = 0;
    bool quitRequested_ = false;
    bool quitDone_ = false;
};

} // namespace App
