#include "app/HeadlessRunner.hpp"

#include <cstdio>

namespace App {

int RunHeadless(GameSession& session) {
    const Options& options = session.GetOptions();
    if (!options.seconds && options.inputFile.empty()) {
        // Without an end the run would never stop; a headless run is for machines.
        std::fprintf(stderr, "game: headless runs need --seconds S or an --input timeline that quits\n");
        return kExitBadFlag;
    }
    while (!session.WantsQuit() && (options.seconds || !session.TimelineFinished())) session.Frame(options.frameTime);
    if (auto error = session.Quit()) {
        std::fprintf(stderr, "game: %s\n", error->message.c_str());
        return error->exitCode;
    }
    return kExitSuccess;
}

} // namespace App
