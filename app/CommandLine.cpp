/*
 * Turns the arguments into filled-in Options, or into an error at the first thing that does not
 * fit, so with two bad flags the earlier one is reported. Flags with a value are looked up in a
 * table of small functions, each of which checks its text and stores the result; plain switches
 * are handled in the loop itself. A rule that spans two flags waits until the loop is over.
 * Nothing is opened or started here: files and scenes are looked at when the session starts.
 */
#include "app/CommandLine.hpp"

#include "engine/base/CharConv.hpp"

#include <cctype>
#include <charconv>
#include <cmath>
#include <functional>
#include <map>

namespace App {

namespace {

// The whole text has to be used up: "12" gives 12, while "12x" stops at the x, short of the end,
// and fails. This also refuses trailing spaces.
template <class Number> bool ParseNumber(const std::string& text, Number& out) {
    const char* end = text.data() + text.size();
    auto [pointer, error] = Engine::FromChars(text.data(), end, out);
    return error == std::errc() && pointer == end;
}

// "-1" and "1x" are meant as indexes too; a scene file is named by a path that
// starts otherwise ("./1x").
bool StartsLikeNumber(const std::string& text) {
    if (text.empty()) return false;
    // std::isdigit is undefined for negative values, and a path may begin with a byte above 127,
    // which is negative where char is signed; hence the cast.
    return std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '-' || text[0] == '+';
}

// "1280x720": a width and a height within the limits.
bool ParseScreenSize(const std::string& text, int& width, int& height) {
    // Splits at the first x, so "1280x720" gives "1280" and "720". In "1280x720x2" the second part
    // is "720x2", which ParseNumber refuses.
    std::size_t cross = text.find('x');
    if (cross == std::string::npos) return false;
    // Parsed into locals, so that the caller's width and height change together or not at all.
    int w = 0, h = 0;
    if (!ParseNumber(text.substr(0, cross), w) || !ParseNumber(text.substr(cross + 1), h)) return false;
    // Both limits count as valid: 64 and 8192 pass, 63 and 8193 do not.
    auto within = [](int side) { return side >= kMinScreenSide && side <= kMaxScreenSide; };
    if (!within(w) || !within(h)) return false;
    width = w;
    height = h;
    return true;
}

} // namespace

// The defaults and limits in this text are typed by hand. A change to Options, to the limits in
// the header or to the flags below has to be repeated here.
std::string UsageText() {
    return "Usage: game [flags]\n"
           "  --headless           run without a window, at a fixed frame time\n"
           "  --data-dir DIR       keep the save file, settings and logs in DIR\n"
           "  --scene INDEX|FILE   start in the scene with this build index, or from this scene file\n"
           "  --seconds S          quit cleanly after S seconds, pauses included (a pause comes first)\n"
           "  --seed N             seed of the random numbers (default 1)\n"
           "  --frame-time S       length of one frame in seconds (headless default 1/60; in a window\n"
           "                       every frame then advances S, else the wall clock)\n"
           "  --window-size WxH    size of the window in pixels (default 1280x720; headless: the screen)\n"
           "  --max-fps N          window mode: at most N frames per second (default 60, 0: no cap)\n"
           "  --render-scale S     window mode: draw the scene at S (0.25 to 1) of the window's size and\n"
           "                       stretch it over the window (default auto: 1 up to 1280x720's pixels)\n"
           "  --input FILE         play a timeline of input events (one JSON object per line)\n"
           "  --record FILE        write the input of this run as such a timeline\n"
           "  --dump FILE          write the state of every object as JSON when quitting\n"
           "  --screenshot FILE    write a PNG of the last frame when quitting (window mode)\n"
           "  --audio-out FILE     write the sound the run played as a WAV file when quitting\n"
           "  --autopilot          the game plays itself through the joystick and the panels\n"
           "  --show-fps           window mode: show the frame time and frames per second\n"
           "  --verbose            print every log line on the error stream (default: warnings and errors)\n"
           "  --help               show this text\n";
}

// Every element is read as a flag or as a flag's value, so the program's own name must not be in
// the list. A repeated flag with a single target overwrites its earlier value.
std::variant<Options, CommandLineError> ParseCommandLine(const std::vector<std::string>& arguments) {
    Options options;
    using Setter = std::function<std::optional<std::string>(const std::string&)>;
    // Each function returns nothing on success, or the end of a sentence that the loop completes
    // with the flag and the value: "--seconds -1: needs a number of seconds of 0 or more". They
    // write to the local options by reference, so the table must not outlive this call.
    const std::map<std::string, Setter> valued = {
        {"--data-dir",
         [&](const std::string& v) -> std::optional<std::string> {
             options.dataDir = v;
             return std::nullopt;
         }},
        {"--scene",
         [&](const std::string& v) -> std::optional<std::string> {
             // "2" is an index and "./2" a file. "-1" and "2x" also take this branch, so they are
             // reported as bad indexes and not searched for as files.
             if (StartsLikeNumber(v)) {
                 int index = 0;
                 if (!ParseNumber(v, index) || index < 0)
                     return "is not a build index (a whole number from 0; a scene file starting like a "
                            "number is named ./" +
                            v + ")";
                 options.sceneIndex = index;
             } else {
                 options.sceneFile = v;
             }
             return std::nullopt;
         }},
        {"--seconds",
         [&](const std::string& v) -> std::optional<std::string> {
             double seconds = 0;
             // The finite check is needed beside the range check: a NaN compares false with
             // everything, so "seconds < 0" alone would let it through. A value of 0 is allowed
             // and ends the session after its first step.
             if (!ParseNumber(v, seconds) || !std::isfinite(seconds) || seconds < 0)
                 return "needs a number of seconds of 0 or more";
             options.seconds = seconds;
             return std::nullopt;
         }},
        {"--seed",
         [&](const std::string& v) -> std::optional<std::string> {
             // Parsed straight into the options, which is harmless on failure because the error is
             // returned in place of them. The upper limit is that of the 32-bit unsigned field.
             if (!ParseNumber(v, options.seed)) return "needs a whole number from 0 to 4294967295";
             return std::nullopt;
         }},
        {"--frame-time",
         [&](const std::string& v) -> std::optional<std::string> {
             float frame = 0;
             // Zero is refused because the session's clock advances by the frame time: with frames
             // of no length, --seconds would not be reached.
             if (!ParseNumber(v, frame) || !std::isfinite(frame) || frame <= 0 || frame > 1)
                 return "needs a frame length in seconds above 0 and at most 1";
             options.frameTime = frame;
             // Kept apart from the value, because giving the default length by hand must still
             // take a window off the wall clock.
             options.frameTimeGiven = true;
             return std::nullopt;
         }},
        {"--max-fps",
         [&](const std::string& v) -> std::optional<std::string> {
             if (!ParseNumber(v, options.maxFps) || options.maxFps < 0 || options.maxFps > kMaxFpsLimit)
                 return "needs a whole number of frames per second from 0 (no cap) to " + std::to_string(kMaxFpsLimit);
             return std::nullopt;
         }},
        {"--render-scale",
         [&](const std::string& v) -> std::optional<std::string> {
             if (v == "auto") {
                 // An empty scale means automatic, so "auto" also undoes an earlier --render-scale
                 // on the same command line.
                 options.renderScale.reset();
                 return std::nullopt;
             }
             float scale = 0;
             // The 0.25 in the message is typed out, unlike the limits of --max-fps and
             // --window-size, so it has to follow kMinRenderScale by hand.
             if (!ParseNumber(v, scale) || !std::isfinite(scale) || scale < kMinRenderScale || scale > 1)
                 return "needs a scale from 0.25 to 1 (1: full size) or auto";
             options.renderScale = scale;
             return std::nullopt;
         }},
        {"--window-size",
         [&](const std::string& v) -> std::optional<std::string> {
             if (!ParseScreenSize(v, options.screenWidth, options.screenHeight))
                 return "needs a width and a height in pixels as WIDTHxHEIGHT (e.g. 720x1280), each from " +
                        std::to_string(kMinScreenSide) + " to " + std::to_string(kMaxScreenSide);
             return std::nullopt;
         }},
        {"--input",
         [&](const std::string& v) -> std::optional<std::string> {
             options.inputFile = v;
             return std::nullopt;
         }},
        {"--record",
         [&](const std::string& v) -> std::optional<std::string> {
             options.recordFile = v;
             return std::nullopt;
         }},
        {"--dump",
         [&](const std::string& v) -> std::optional<std::string> {
             options.dumpFile = v;
             return std::nullopt;
         }},
        {"--screenshot",
         [&](const std::string& v) -> std::optional<std::string> {
             options.screenshotFile = v;
             return std::nullopt;
         }},
        {"--audio-out",
         [&](const std::string& v) -> std::optional<std::string> {
             options.audioOutFile = v;
             return std::nullopt;
         }},
    };

    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& flag = arguments[i];
        if (flag == "--headless") {
            options.headless = true;
        } else if (flag == "--help" || flag == "-h") {
            // Only noted, and parsing goes on: a bad flag beside --help still gives the error.
            options.help = true;
        } else if (flag == "--autopilot") {
            options.autopilot = true;
        } else if (flag == "--show-fps") {
            options.showFps = true;
        } else if (flag == "--verbose") {
            options.verbose = true;
        } else if (auto it = valued.find(flag); it != valued.end()) {
            // An empty value is refused because an empty string in Options stands for a flag that
            // was not given; --dump "" would otherwise be ignored without a word.
            if (i + 1 >= arguments.size() || arguments[i + 1].empty()) return CommandLineError{flag + " needs a value"};
            // Steps past the value, so the loop does not read it as a flag, and leaves i on it for
            // the message below. The next argument is taken whatever it looks like: "--seconds
            // --headless" fails as a bad number.
            if (auto problem = it->second(arguments[++i]))
                return CommandLineError{flag + " " + arguments[i] + ": " + *problem};
        } else {
            return CommandLineError{"unknown flag " + flag + " (see --help)"};
        }
    }
    // Checked after the loop, since the two flags may come in either order.
    if (!options.screenshotFile.empty() && options.headless)
        return CommandLineError{"--screenshot needs window mode (drop --headless)"};
    return options;
}

} // namespace App
