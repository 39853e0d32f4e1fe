/*
 * Steps one session to the limit, keeping only the best score and its clock; a failed start or a
 * run that never scores gives nullopt.
 */
#include "tests/app/MomentSearch.hpp"

namespace TestSupport {

std::optional<double> FindMoment(const std::filesystem::path& dataFolder, const std::string& inputFile, double limit,
                                 const std::function<int(ScenarioTest::LevelRun&)>& score, int width, int height) {
    App::Options options;
    options.headless = true;
    options.autopilot = true;
    options.dataDir = dataFolder.string();
    options.inputFile = inputFile;
    options.frameTime = kSearchFrame;
    options.frameTimeGiven = true;
    options.screenWidth = width;
    options.screenHeight = height;
    ScenarioTest::LevelRun run(options);
    if (run.session.Start()) return std::nullopt;
    int best = 0;
    double at = 0;
    while (run.session.Clock() < limit && !run.session.WantsQuit()) {
        run.session.Frame(kSearchFrame);
        // Strictly greater keeps the earliest of equals: scores 0, 2, 2 leave the second frame's
        // clock.
        if (int now = score(run); now > best) {
            best = now;
            at = run.session.Clock();
        }
    }
    run.session.Quit();
    if (best == 0) return std::nullopt;
    // A best clock of 3.0 comes back as 2.95.
    return at - kSearchFrame / 2;
}

} // namespace TestSupport
