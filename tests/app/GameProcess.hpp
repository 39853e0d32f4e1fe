#pragma once
// Runs the built game executable as a player's shell would, and keeps what it
// said on its error stream.
#include <string>
#include <vector>

namespace TestSupport {

struct GameRun {
    int exitStatus = -1; // -1: it did not end normally (a crash, a signal)
    std::string errorOutput;
};

// Runs the game with `arguments`; `unsetEnvironment` names variables removed
// for the run (DISPLAY, to run as if no display existed).
GameRun RunGame(const std::vector<std::string>& arguments, const std::vector<std::string>& unsetEnvironment = {});

} // namespace TestSupport
