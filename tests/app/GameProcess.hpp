#pragma once
// Runs the built game executable as a player's shell would, and keeps what it
// said on its error stream.
#include <mutex>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

namespace TestSupport {

struct GameRun {
    int exitStatus = -1; // -1: it did not end normally (a crash, a signal)
    std::string errorOutput;
    bool timedOut = false; // killed for not ending in time
};

// A game started and not yet waited for, to signal it or race it while it runs.
// Its error stream is read as it comes, so that it never blocks on a full pipe.
class RunningGame {
public:
    explicit RunningGame(const std::vector<std::string>& arguments,
                         const std::vector<std::string>& unsetEnvironment = {});
    ~RunningGame(); // kills and waits for a game not waited for
    RunningGame(const RunningGame&) = delete;
    RunningGame& operator=(const RunningGame&) = delete;

    bool Started() const { return child_ > 0; }
    void Signal(int number);
    // Waits for the end; a game still running after `timeoutSeconds` is killed (timedOut).
    GameRun Wait(double timeoutSeconds = 600);

private:
    pid_t child_ = -1;
    std::thread reader_;
    std::mutex mutex_;
    GameRun run_;
};

// Runs the game with `arguments`; `unsetEnvironment` names variables removed
// for the run (DISPLAY, to run as if no display existed).
GameRun RunGame(const std::vector<std::string>& arguments, const std::vector<std::string>& unsetEnvironment = {});

} // namespace TestSupport
