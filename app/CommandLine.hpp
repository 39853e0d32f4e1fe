#pragma once
// The game's command line. Parsing never exits: it returns the options or one
// message that names the bad flag, and the caller chooses the exit status.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace App {

// The screen a run has unless --window-size says otherwise: the window's size at start, and the
// screen a headless run pretends to have.
inline constexpr int kHeadlessScreenWidth = 1280;
inline constexpr int kHeadlessScreenHeight = 720;

struct Options {
    bool headless = false;
    bool help = false;
    bool autopilot = false; // the game plays itself (see Autopilot)
    bool showFps = false;   // window mode: the frame time on screen
    bool verbose = false;   // every log line on the error stream, not only warnings and errors
    std::string dataDir;    // empty: the platform's default data folder
    std::optional<int> sceneIndex;
    std::string sceneFile;         // a scene file outside the build list, for tests
    std::optional<double> seconds; // seconds of the session's clock, then quit cleanly
    std::uint32_t seed = 1;
    float frameTime = 1.0f / 60.0f;         // headless frames are this long
    bool frameTimeGiven = false;            // --frame-time given: window frames are this long too, not the wall clock's
    int screenWidth = kHeadlessScreenWidth; // --window-size
    int screenHeight = kHeadlessScreenHeight;
    int maxFps = 60;                  // window frames per second at most (0: no cap)
    std::optional<float> renderScale; // --render-scale; none: chosen by the window's size (Renderer::AutoRenderScale)
    std::string inputFile;
    std::string recordFile;
    std::string dumpFile;
    std::string screenshotFile;
    std::string audioOutFile; // --audio-out: the run's mix as a WAV file
};

inline constexpr int kMaxFpsLimit = 1000;
inline constexpr float kMinRenderScale = 0.25f; // for --render-scale
inline constexpr int kMinScreenSide = 64;       // pixels, for --window-size
inline constexpr int kMaxScreenSide = 8192;

struct CommandLineError {
    std::string message;
};

std::variant<Options, CommandLineError> ParseCommandLine(const std::vector<std::string>& arguments);
std::string UsageText();

} // namespace App
