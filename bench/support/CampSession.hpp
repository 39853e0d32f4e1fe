/*
 * Starts a headless game session in the constructor and tears it down in the destructor. The
 * process id in the folder name keeps benches that run side by side out of each other's data. A
 * failed start does not throw but leaves its message in `error`, so look there before using the
 * session.
 */
#pragma once
// The shipped level in a headless game session over a data folder of its
// own, removed at the end; for the benchmarks that run the real level.
#include "app/GameSession.hpp"
#include "engine/core/World.hpp"
#include "game/persistence/SaveManager.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include <unistd.h>

namespace Bench {

class CampSession {
public:
    CampSession() {
        folder_ = std::filesystem::temp_directory_path() / ("forest-camp-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        Game::SaveLoadSystem::SaveManager::ResetProcessState();
        App::Options options;
        options.headless = true;
        options.dataDir = folder_.string();
        session_.emplace(options);
        if (auto failure = session_->Start()) error = failure->message;
    }
    ~CampSession() {
        // The session ends before its folder is removed, so that it never runs over a missing one.
        // A failed removal is ignored rather than thrown from a destructor.
        session_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    CampSession(const CampSession&) = delete;
    CampSession& operator=(const CampSession&) = delete;

    App::GameSession& Session() { return *session_; }
    Engine::World& World() { return session_->GetWorld(); }
    // Needs an active scene. A place at (4, 0, 2) puts the hero at (5.1, 0, 2); if either object
    // is not found, nothing moves.
    void PutHeroAt(const char* path) {
        Engine::Scene& camp = *World().ActiveScene();
        Engine::GameObject* hero = camp.Find("Hero");
        Engine::GameObject* place = camp.Find(path);
        if (hero && place)
            hero->GetTransform().SetPosition(place->GetTransform().Position() + Engine::Vec3(1.1f, 0, 0));
    }

    std::string error;

private:
    std::filesystem::path folder_;
    std::optional<App::GameSession> session_;
};

} // namespace Bench
