// The game executable's exit statuses, as a shell or a script sees them.
#include "tests/app/GameProcess.hpp"
#include "tests/support/TempFolder.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

struct ExitCase {
    const char* what;
    std::vector<std::string> arguments; // "{dir}" stands for the run's data folder
    int status;
    std::vector<std::string> saidOnStderr;
};

std::vector<std::string> WithFolder(std::vector<std::string> arguments, const TestSupport::TempFolder& folder) {
    for (std::string& argument : arguments)
        if (argument.starts_with("{dir}")) argument = folder.Path().string() + argument.substr(5);
    return arguments;
}

} // namespace

TEST(GameExecutable, ExitsWithTheStatusThatNamesWhatHappened) {
    const std::string badScene = "{\"objects\": [{\"name\": \"Rock\", \"components\": [\n"
                                 "  {\"type\": \"MeshRenderer\", \"fields\": {\"colour\": [1, 0, 0]}}]}]}\n";
    const ExitCase cases[] = {
        {"help", {"--help"}, 0, {}},
        {"a headless run of the camp", {"--headless", "--seconds", "0.3", "--data-dir", "{dir}/data"}, 0, {}},
        {"an unknown flag", {"--frobnicate"}, 2, {"--frobnicate"}},
        {"a flag without its value", {"--headless", "--seconds"}, 2, {"--seconds"}},
        {"a scene file with a misspelt field",
         {"--headless", "--seconds", "0.3", "--data-dir", "{dir}/data", "--scene", "{dir}/Bad.json"},
         3,
         {"Bad.json:2", "Rock", "MeshRenderer", "colour"}},
        {"a scene file that is not there",
         {"--headless", "--seconds", "0.3", "--data-dir", "{dir}/data", "--scene", "{dir}/Missing.json"},
         3,
         {"Missing.json"}},
    };
    for (const ExitCase& c : cases) {
        TestSupport::TempFolder folder;
        folder.Write("Bad.json", badScene);
        TestSupport::GameRun run = TestSupport::RunGame(WithFolder(c.arguments, folder));
        EXPECT_EQ(run.exitStatus, c.status) << c.what << "\n" << run.errorOutput;
        for (const std::string& words : c.saidOnStderr)
            EXPECT_NE(run.errorOutput.find(words), std::string::npos)
                << c.what << ": no \"" << words << "\" in\n" << run.errorOutput;
    }
}

TEST(GameExecutable, WindowModeWithoutADisplaySaysSoInOneLinePointingToHeadless) {
    TestSupport::TempFolder folder;
    TestSupport::GameRun run = TestSupport::RunGame({"--seconds", "0.5", "--data-dir", folder.Path().string()},
                                                    {"DISPLAY", "WAYLAND_DISPLAY"});
    EXPECT_EQ(run.exitStatus, 1) << run.errorOutput;
    EXPECT_NE(run.errorOutput.find("--headless"), std::string::npos) << run.errorOutput;
    EXPECT_EQ(std::count(run.errorOutput.begin(), run.errorOutput.end(), '\n'), 1) << run.errorOutput;
    EXPECT_FALSE(folder.Has("save.data")) << "a run that could not start must not touch the save";
}
