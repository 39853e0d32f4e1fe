// The game executable: window mode by default, --headless for machines.
#include "app/CommandLine.hpp"
#include "app/GameSession.hpp"
#include "app/HeadlessRunner.hpp"
#include "app/desktop/WindowRunner.hpp"
#include "engine/base/HostProcess.hpp"
#include "engine/base/Log.hpp"
#include "engine/base/QuitSignals.hpp"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    Engine::HostProcess::Prepare();                // before anything opens a file or prints
    Engine::Log::SetStandardErrorPrefix("game: "); // every line the executable prints names it
    Engine::QuitSignals::Install();
    std::vector<std::string> arguments(argv + 1, argv + argc);
    auto parsed = App::ParseCommandLine(arguments);
    if (auto* error = std::get_if<App::CommandLineError>(&parsed)) {
        std::fprintf(stderr, "game: %s\n", error->message.c_str());
        return App::kExitBadFlag;
    }
    const App::Options& options = std::get<App::Options>(parsed);
    // The console shows what needs a look; game.log keeps every line.
    if (!options.verbose) Engine::Log::SetStandardErrorLevel(Engine::LogLevel::Warning);
    if (options.help) {
        std::fputs(App::UsageText().c_str(), stdout);
        return App::kExitSuccess;
    }
    App::GameSession session(options);
    if (!options.headless) return App::RunWindow(session);
    if (auto error = session.Start()) {
        std::fprintf(stderr, "game: %s\n", error->message.c_str());
        return error->exitCode;
    }
    return App::RunHeadless(session);
}
