// The game executable's exit statuses, as a shell or a script sees them.
#include "engine/base/Files.hpp"
#include "engine/base/Guid.hpp"
#include "game/persistence/SaveManager.hpp"
#include "tests/app/GameProcess.hpp"
#include "tests/support/TempFolder.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

// One row of the exit status table. The status must match exactly, while each entry of
// saidOnStderr only has to occur somewhere in the error output, so an empty list demands nothing
// of the stream.
struct ExitCase {
    const char* what;
    std::vector<std::string> arguments; // "{dir}" stands for the run's data folder
    int status;
    std::vector<std::string> saidOnStderr;
};

// Takes the arguments by value, so the case table keeps its placeholders and each run can fill in
// its own folder. Only a leading "{dir}" is replaced, and substr(5) keeps what follows its five
// characters: with the folder /tmp/x, "{dir}/data" becomes /tmp/x/data, and a bare "{dir}" becomes
// /tmp/x.
std::vector<std::string> WithFolder(std::vector<std::string> arguments, const TestSupport::TempFolder& folder) {
    for (std::string& argument : arguments)
        if (argument.starts_with("{dir}")) argument = folder.Path().string() + argument.substr(5);
    return arguments;
}

} // namespace

TEST(GameExecutable, ExitsWithTheStatusThatNamesWhatHappened) {
    // The misspelt field stands after the first line break of this text, which is why its case
    // expects "Bad.json:2". Moving the break changes the line number that the game has to report.
    const std::string badScene = "{\"objects\": [{\"name\": \"Rock\", \"components\": [\n"
                                 "  {\"type\": \"MeshRenderer\", \"fields\": {\"colour\": [1, 0, 0]}}]}]}\n";
    // The rows fall into three groups: 0 for a run that did its work, 2 for a command line that
    // cannot be used, and 3 for a scene file that cannot be loaded.
    const ExitCase cases[] = {
        {"help", {"--help"}, 0, {}},
        {"a headless run of the camp", {"--headless", "--seconds", "0.3", "--data-dir", "{dir}/data"}, 0, {}},
        {"an unknown flag", {"--frobnicate"}, 2, {"--frobnicate"}},
        {"a flag without its value", {"--headless", "--seconds"}, 2, {"--seconds"}},
        {"a window size that is no size",
         {"--window-size", "1280x0"},
         2,
         {"game: --window-size 1280x0", "WIDTHxHEIGHT"}},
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
        // A new folder for each case keeps the save and settings of one run from being found by
        // the next.
        TestSupport::TempFolder folder;
        folder.Write("Bad.json", badScene);
        TestSupport::GameRun run = TestSupport::RunGame(WithFolder(c.arguments, folder));
        EXPECT_EQ(run.exitStatus, c.status) << c.what << "\n" << run.errorOutput;
        for (const std::string& words : c.saidOnStderr)
            EXPECT_NE(run.errorOutput.find(words), std::string::npos) << c.what << ": no \"" << words << "\" in\n"
                                                                      << run.errorOutput;
    }
}

TEST(GameExecutable, WindowModeWithoutADisplaySaysSoInOneLinePointingToHeadless) {
    TestSupport::TempFolder folder;
    // Leaving out --headless selects the window mode, and both display variables have to go, since
    // a machine may offer X11, Wayland or both. The data folder is the temporary one itself, so a
    // save would appear directly in it.
    TestSupport::GameRun run = TestSupport::RunGame({"--seconds", "0.5", "--data-dir", folder.Path().string()},
                                                    {"DISPLAY", "WAYLAND_DISPLAY"});
    EXPECT_EQ(run.exitStatus, 1) << run.errorOutput;
    EXPECT_NE(run.errorOutput.find("--headless"), std::string::npos) << run.errorOutput;
    // Counting line breaks catches a second message of whatever wording, and also a last line that
    // was not ended.
    EXPECT_EQ(std::count(run.errorOutput.begin(), run.errorOutput.end(), '\n'), 1) << run.errorOutput;
    const std::string once = "cannot open a window";
    // The inner find gives the first occurrence and the outer one searches from one character
    // later, so a repeat is found. If the phrase is absent, npos + 1 wraps to 0 and the search
    // finds nothing again: the check means "at most once".
    EXPECT_EQ(run.errorOutput.find(once, run.errorOutput.find(once) + 1), std::string::npos) << run.errorOutput;
    EXPECT_FALSE(folder.Has("save.data")) << "a run that could not start must not touch the save";
}

// A save file holding the example record of tests/data/scenes/SaveRun.json with savingStuff 9.
void WriteSaveWithNine(const TestSupport::TempFolder& folder) {
    using Game::SaveLoadSystem::SaveManager;
    const std::string body = R"({"savingStuff":9})";
    auto id = Engine::Guid::Parse("3f2a9c1e-8b7d-4e6f-a5c4-1d2e3f4a5b6c");
    // A fatal assertion in a helper returns from the helper only. The failure is recorded, but the
    // calling test goes on without the save file.
    ASSERT_TRUE(id);
    // The header carries the size of the body, 17 bytes for {"savingStuff":9}. Taking it from
    // body.size() keeps the two in step when the body is edited.
    std::vector<std::uint8_t> bytes =
        SaveManager::EncodeSaveFile({SaveManager::Header(*id, 0, static_cast<std::int32_t>(body.size()))}, body);
    // Building the string from the iterator range keeps zero bytes, where a C string would end at
    // the first of them.
    folder.Write("save.data", std::string(bytes.begin(), bytes.end()));
}

TEST(GameExecutable, ADamagedOrMissingSettingsFileLoadsTheSaveFileInsteadOfStartingANewGame) {
    struct Case {
        const char* what;
        std::optional<std::string> settings; // none: no settings file
        const char* said;
    };
    // Both rows must end in the same loaded save, and differ only in the reason that the log gives
    // for it.
    const Case cases[] = {
        {"damaged settings", "{\"Scene\": 0, oops", "THE SETTINGS COULD NOT BE READ"},
        {"no settings at all", std::nullopt, "THE SETTINGS HOLD NO SCENE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestSupport::TempFolder folder;
        WriteSaveWithNine(folder);
        // For nullopt no file is written at all, which is a different case from a file with
        // unreadable text.
        if (c.settings) folder.Write("settings.json", *c.settings);
        TestSupport::GameRun run = TestSupport::RunGame(
            {"--headless", "--seconds", "0.3", "--data-dir", folder.Path().string(), "--scene",
             std::string(GAME_TEST_DATA_DIR) + "/scenes/SaveRun.json", "--dump", (folder / "dump.json").string()});
        ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
        // The dump puts a space after the colon and the save file does not, so this search text
        // and the one for the save below are not interchangeable.
        EXPECT_NE(folder.Read("dump.json").find("\"savingStuff\": 9"), std::string::npos) << "the save was not loaded";
        EXPECT_NE(folder.Read("game.log").find(c.said), std::string::npos);
        // A failed read becomes an empty byte list, so a missing save shows up as a failed search
        // below. The second part of the result holds the record text.
        auto saved = Game::SaveLoadSystem::SaveManager::DeserializeData(
            Engine::Files::ReadAllBytes(folder / "save.data").ValueOr({}));
        EXPECT_NE(saved.second.find("\"savingStuff\":9"), std::string::npos) << "the pause saved what was loaded";
    }
}

// Every line the executable prints names it, and says each thing once.
TEST(GameExecutable, ItsMessagesStartWithItsNameAndSayEachThingOnce) {
    struct Case {
        const char* what;
        std::vector<std::string> arguments; // "{dir}" stands for the run's data folder
        int status;
        std::string saidOnce;
    };
    // The two rows with 30 seconds name output files in a folder that does not exist. They expect
    // status 2 from the check of the arguments, before those seconds are played.
    const Case cases[] = {
        {"a scene index beyond the build list",
         {"--headless", "--seconds", "0.1", "--data-dir", "{dir}/data", "--scene", "5"},
         2,
         "no scene has that build index"},
        {"a negative scene index", {"--headless", "--seconds", "0.1", "--scene", "-1"}, 2, "is not a build index"},
        {"a dump into a missing folder, said before the run",
         {"--headless", "--seconds", "30", "--data-dir", "{dir}/data", "--dump", "{dir}/missing/dump.json"},
         2,
         "does not exist"},
        {"a sound file into a missing folder, said before the run",
         {"--headless", "--seconds", "30", "--data-dir", "{dir}/data", "--audio-out", "{dir}/missing/mix.wav"},
         2,
         "--audio-out"},
        {"a headless run without an end", {"--headless", "--data-dir", "{dir}/data"}, 2, "--seconds"},
        {"a damaged save file",
         {"--headless", "--seconds", "0.1", "--data-dir", "{dir}"},
         0,
         "Game::SaveLoadSystem::SaveManager::Header record"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestSupport::TempFolder folder;
        // The length 7 is given because the text contains zero bytes: 3, three zeros, and the
        // characters [5]. Without it the string would end after its first byte. Only the row whose
        // data folder is "{dir}" itself meets this file, as the other rows name "{dir}/data" or no
        // data folder.
        folder.Write("save.data", std::string("\x03\0\0\0[5]", 7));
        folder.Write("settings.json", "{\"Scene\": 0}");
        TestSupport::GameRun run = TestSupport::RunGame(WithFolder(c.arguments, folder));
        EXPECT_EQ(run.exitStatus, c.status) << run.errorOutput;
        std::size_t first = run.errorOutput.find(c.saidOnce);
        // Has to be fatal, because the search for a repeat starts at first + 1 and means nothing
        // without a first hit.
        ASSERT_NE(first, std::string::npos) << run.errorOutput;
        EXPECT_EQ(run.errorOutput.find(c.saidOnce, first + 1), std::string::npos) << "said twice:\n" << run.errorOutput;
        // Walks the output line by line and compares the first six characters of each with "game:
        // ". An empty line fails too. A last line without a line break moves start to the end of
        // the text, which ends the loop.
        std::size_t start = 0;
        while (start < run.errorOutput.size()) {
            EXPECT_EQ(run.errorOutput.compare(start, 6, "game: "), 0) << run.errorOutput.substr(start, 80);
            std::size_t end = run.errorOutput.find('\n', start);
            start = end == std::string::npos ? run.errorOutput.size() : end + 1;
        }
    }
}

// /proc/self is a folder no one can create files in, root included.
TEST(GameExecutable, AReadOnlyDataFolderIsReportedOnceAtStartNotAtEverySave) {
    if (!std::filesystem::is_directory("/proc/self")) GTEST_SKIP() << "no /proc here";
    TestSupport::TempFolder folder;
    // Two pauses within half a second give the game two occasions to save, so a warning tied to
    // saving would show up more than once.
    folder.Write("pauses.jsonl", "{\"t\":0.1,\"type\":\"pause\"}\n{\"t\":0.2,\"type\":\"resume\"}\n"
                                 "{\"t\":0.3,\"type\":\"pause\"}\n{\"t\":0.4,\"type\":\"resume\"}\n");
    TestSupport::GameRun run = TestSupport::RunGame(
        {"--headless", "--seconds", "0.5", "--data-dir", "/proc/self", "--input", (folder / "pauses.jsonl").string()});
    // A folder that cannot be written costs the progress but not the run, so the status stays 0.
    EXPECT_EQ(run.exitStatus, 0) << run.errorOutput;
    const std::string said = "progress will not be saved: the folder /proc/self cannot be written";
    std::size_t first = run.errorOutput.find(said);
    ASSERT_NE(first, std::string::npos) << run.errorOutput;
    // Searches for the shorter phrase, so a repeat that names the folder differently is caught as
    // well.
    EXPECT_EQ(run.errorOutput.find("progress will not be saved", first + 1), std::string::npos) << run.errorOutput;
    EXPECT_EQ(run.errorOutput.find("cannot create"), std::string::npos) << "a save tried to write:\n"
                                                                        << run.errorOutput;
}
