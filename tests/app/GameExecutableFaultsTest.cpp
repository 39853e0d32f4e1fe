// The game executable on damaged and hostile data folders, under quit
// signals and beside a second instance: it never crashes, never hangs and
// never throws away a save that may be good.
#include "tests/app/GameProcess.hpp"
#include "tests/support/FileSizeLimit.hpp"
#include "tests/support/TempFolder.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <optional>
#include <csignal>
#include <sys/stat.h>
#include <thread>
#include <utility>

namespace {

using TestSupport::GameRun;
using TestSupport::TempFolder;

// A new game that starts on the camp and saves at every pause: "Scene" is
// stored, so the save manager loads (an absent) save.data and counts as running.
void ContinuedGame(const TempFolder& folder) { folder.Write("settings.json", "{\"Scene\": 0}"); }

// `seconds` goes to the game as text. Tests that end the game by a signal pass a huge value, so
// that the run cannot finish by itself first.
std::vector<std::string> Headless(const TempFolder& folder, const std::string& seconds = "0.3") {
    return {"--headless", "--seconds", seconds, "--data-dir", folder.Path().string()};
}

// The rest after the last newline counts as a line too: for "ab\ncdef" the loop finds 2, then the
// return compares it with 7 - 3 = 4.
std::size_t LongestLine(const std::string& text) {
    std::size_t longest = 0, start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        longest = std::max(longest, end - start);
    return std::max(longest, text.size() - start);
}

// Waits, up to a minute, until `holds` (the running game is past a point).
template <class F> bool WaitUntil(F holds) {
    // A steady clock keeps the limit right when the system time is changed during the wait.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        if (holds()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Running out of time is an answer, not a failure: the caller asserts on it and can print the
    // log with it.
    return false;
}

// Reads the whole log afresh at each poll, so words written before the call count as well.
bool LogSays(const TempFolder& folder, const std::string& words) {
    return WaitUntil([&] { return folder.Read("game.log").find(words) != std::string::npos; });
}

// Waited for before a quit signal is sent, so that the signal meets a game that has begun to load
// its save.
const char* const kStarted = "SAVE SYSTEM: LOAD SAVE FILE";
const char* const kHeroStatsGuid = "6c0f4f5e-2a59-4b7e-9d83-0c5a1b7e4f21"; // data/assets/Player
const char* const kCashGuid = "091984f8-d858-4446-9d09-8bab091e6e60";      // data/assets/Treasure
const char* const kCampMineGuid = "601d0000-0000-4000-8000-000000000001";  // GoldMine1 in the camp

// Every placement in a state dump is numbers (JSON writes a NaN or an infinity as null).
bool PlacementsAreFinite(const nlohmann::json& node) {
    // A parse without exceptions gives a discarded value for malformed or empty text, so a dump
    // that was cut short fails here instead of passing as one without placements.
    if (node.is_discarded()) return false;
    if (node.is_array() || node.is_object()) {
        // For an array, items() gives the indices as keys ("0", "1"), which match none of the
        // placement names; the elements are still searched by the recursion below.
        for (auto& [key, value] : node.items()) {
            bool placement = key == "position" || key == "rotation" || key == "scale" || key == "localPosition";
            if (placement && value.is_array())
                for (const nlohmann::json& number : value)
                    if (!number.is_number()) return false;
            if (!PlacementsAreFinite(value)) return false;
        }
    }
    return true;
}

// A save file of these records (GUID, record), as the game writes it.
std::string SaveOf(const std::vector<std::pair<std::string, std::string>>& records) {
    // The layout is a header length in four bytes, the JSON header, then the records back to back.
    // Positions count from the start of the records, not of the file: {"amount":777} followed by
    // {"active":true} gives position 0, length 14 and position 14, length 15.
    std::string header = "[", body;
    for (const auto& [guid, record] : records) {
        // The size is 1 while only the opening bracket is there, so the first entry gets no comma
        // before it.
        if (header.size() > 1) header += ",";
        header += R"({"ID":")" + guid + R"(","position":)" + std::to_string(body.size()) + R"(,"length":)" +
                  std::to_string(record.size()) + "}";
        // Appended after the header entry is written, because body.size() is this record's
        // position until then.
        body += record;
    }
    header += "]";
    std::string bytes;
    // Lowest byte first: a header of 300 bytes is written as 2C 01 00 00.
    for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>((header.size() >> shift) & 0xff);
    return bytes + header + body;
}
std::string SaveOf(const std::string& guid, const std::string& record) { return SaveOf({{guid, record}}); }

} // namespace

TEST(GameExecutableFaults, ASettingsFileNestedFarPastTheStackStartsAsNewSettingsEveryTime) {
    TempFolder folder;
    // The brackets balance, so the text is well-formed JSON and only its depth is the trouble: a
    // reader that calls itself for each level would run out of stack.
    folder.Write("settings.json", "{\"Scene\": " + std::string(100000, '[') + std::string(100000, ']') + "}");
    // The second run starts on whatever the first one left in the folder, so coping with the file
    // just once is not enough.
    for (int run = 0; run < 2; ++run) {
        GameRun game = TestSupport::RunGame(Headless(folder));
        EXPECT_EQ(game.exitStatus, 0) << "run " << run << "\n" << game.errorOutput.substr(0, 2000);
        // The bad value is 200000 characters long, so a message that quoted it would go far past
        // this limit.
        EXPECT_LT(LongestLine(game.errorOutput), 400u) << "a message holds the bad value";
    }
}

TEST(GameExecutableFaults, ASceneOrTimelineNestedFarPastTheStackIsBadDataNamingTheFile) {
    TempFolder folder;
    std::string scene = "{\"objects\": [\n";
    const int levels = 20000;
    // Each level opens an object and an array, so 20000 levels are 40000 brackets deep, all on one
    // line of the file.
    for (int i = 0; i < levels; ++i) scene += "{\"name\": \"Level\", \"children\": [";
    for (int i = 0; i < levels; ++i) scene += "]}";
    folder.Write("Deep.json", scene + "]}\n");
    folder.Write("deep.jsonl",
                 "{\"t\":0.1,\"type\":\"pause\",\"x\":" + std::string(100000, '[') + std::string(100000, ']') + "}\n");
    const std::vector<std::string> extra[] = {{"--scene", (folder / "Deep.json").string()},
                                              {"--input", (folder / "deep.jsonl").string()}};
    // Both files go through the same checks: the scene is one JSON document, the timeline is read
    // as lines of JSON with the deep value in its only event.
    for (const auto& flags : extra) {
        std::vector<std::string> arguments = Headless(folder);
        arguments.insert(arguments.end(), flags.begin(), flags.end());
        GameRun run = TestSupport::RunGame(arguments);
        // Status 3 is for a file whose content is bad. A timeline path that cannot be used at all
        // is a bad flag and gives 2 instead.
        EXPECT_EQ(run.exitStatus, 3) << run.errorOutput.substr(0, 2000);
        EXPECT_NE(run.errorOutput.find(flags[1] + ":"), std::string::npos) << run.errorOutput.substr(0, 2000);
        EXPECT_LT(LongestLine(run.errorOutput), 400u);
    }
}

TEST(GameExecutableFaults, ASaveThatCannotBeReadIsMovedAsideAndDamagedOnesAreAllKept) {
    TempFolder folder;
    ContinuedGame(folder);
    // Too large to be read, so its bytes may be a good save: the next save must not replace them.
    const auto size = std::uintmax_t(3) << 30;
    // resize_file needs a file that exists, so one byte is written first.
    folder.Write("save.data", "x");
    // The size is 3 GiB, 3221225472 bytes. It is computed in uintmax_t because 3 << 30 does not
    // fit a 32-bit int.
    std::filesystem::resize_file(folder / "save.data", size); // sparse: no disk used
    GameRun first = TestSupport::RunGame(Headless(folder));
    EXPECT_EQ(first.exitStatus, 0) << first.errorOutput;
    EXPECT_NE(first.errorOutput.find("UNREADABLE SAVE FILE"), std::string::npos) << first.errorOutput;
    ASSERT_TRUE(folder.Has("save.data.unreadable"));
    EXPECT_EQ(std::filesystem::file_size(folder / "save.data.unreadable"), size);
    EXPECT_LT(std::filesystem::file_size(folder / "save.data"), 100000u) << "the new save of this run";

    const std::string damaged[] = {"damage one", "damage two"};
    for (const std::string& content : damaged) {
        folder.Write("save.data", content);
        GameRun run = TestSupport::RunGame(Headless(folder));
        EXPECT_EQ(run.exitStatus, 0) << run.errorOutput;
    }
    // The earlier file keeps the plain name and the later one gets a number, so a second damaged
    // save does not replace the first.
    EXPECT_EQ(folder.Read("save.data.damaged"), damaged[0]);
    EXPECT_EQ(folder.Read("save.data.damaged.2"), damaged[1]);
}

TEST(GameExecutableFaults, AFifoUnderTheNameOfTheSaveOrTheSettingsIsNoFileAndNeverBlocksTheStart) {
    for (const char* name : {"save.data", "settings.json"}) {
        SCOPED_TRACE(name);
        TempFolder folder;
        ContinuedGame(folder);
        // mkfifo fails when the name is taken. ContinuedGame has just written settings.json, so
        // that one has to go first; for save.data there is nothing to remove, which is no error.
        std::filesystem::remove(folder / name);
        // Opening a FIFO for reading normally waits until someone opens it for writing, and nobody
        // does here. A game that opened it like a plain file would hang at its start.
        ASSERT_EQ(::mkfifo((folder / name).c_str(), 0600), 0);
        TestSupport::RunningGame game(Headless(folder));
        GameRun run = game.Wait(60);
        EXPECT_FALSE(run.timedOut) << "blocked on the FIFO";
        EXPECT_EQ(run.exitStatus, 0) << run.errorOutput;
        EXPECT_NE(run.errorOutput.find("is not a regular file"), std::string::npos) << run.errorOutput;
    }
}

TEST(GameExecutableFaults, EveryQuitSignalPausesSavesAndQuitsAsClosingTheWindowDoes) {
    for (int number : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(number);
        TempFolder folder;
        ContinuedGame(folder);
        // With a million seconds to run, an end within the wait below can only come from the
        // signal.
        TestSupport::RunningGame game(Headless(folder, "1000000"));
        // Without this wait the signal could arrive before the game has anything running to pause
        // and save.
        ASSERT_TRUE(LogSays(folder, kStarted)) << folder.Read("game.log");
        game.Signal(number);
        GameRun run = game.Wait(60);
        EXPECT_EQ(run.exitStatus, 0) << run.errorOutput;
        EXPECT_NE(folder.Read("game.log").find("APP PAUSED. GAME RUNNING"), std::string::npos);
        EXPECT_TRUE(folder.Has("save.data")) << "the quit saved nothing";
    }
}

TEST(GameExecutableFaults, ASecondGameOnTheSameDataFolderSaysItIsInUseAndTouchesNothing) {
    TempFolder folder;
    ContinuedGame(folder);
    TestSupport::RunningGame first(Headless(folder, "1000000"));
    // Its first save (at the resume after start) is written.
    ASSERT_TRUE(WaitUntil([&] { return folder.Has("save.data"); })) << folder.Read("game.log");
    // SIGSTOP cannot be caught or ignored. The first game stays alive and goes on holding the
    // folder, but writes nothing, so a change to the log or the save from here on is the second
    // game's doing.
    first.Signal(SIGSTOP); // holds still while the second one runs
    const std::string logBefore = folder.Read("game.log");
    const auto saveBefore = std::filesystem::last_write_time(folder / "save.data");

    std::vector<std::vector<std::string>> seconds = {Headless(folder)};
    if (std::getenv("DISPLAY")) // the window mode takes the same lock (without a display it stops earlier)
        seconds.push_back({"--seconds", "0.3", "--data-dir", folder.Path().string()});
    for (const auto& arguments : seconds) {
        GameRun second = TestSupport::RunGame(arguments);
        EXPECT_EQ(second.exitStatus, 1) << second.errorOutput;
        EXPECT_NE(second.errorOutput.find("is in use by another running game"), std::string::npos)
            << second.errorOutput;
        EXPECT_NE(second.errorOutput.find(folder.Path().string()), std::string::npos) << second.errorOutput;
    }
    // The time of the last write also gives away a save rewritten with the same bytes, which
    // comparing the content would miss.
    EXPECT_EQ(std::filesystem::last_write_time(folder / "save.data"), saveBefore) << "the second game saved";
    EXPECT_EQ(folder.Read("game.log"), logBefore);

    // A stopped process does not act on SIGTERM until it is continued, so SIGCONT has to be sent
    // as well or the wait below would run out.
    first.Signal(SIGCONT);
    first.Signal(SIGTERM);
    EXPECT_EQ(first.Wait(60).exitStatus, 0);
    // A third start on the same folder shows that the hold on it ends with the game that had it.
    GameRun after = TestSupport::RunGame(Headless(folder));
    EXPECT_EQ(after.exitStatus, 0) << "the lock outlived its game\n" << after.errorOutput;
}

TEST(GameExecutableFaults, ASavedSpeedThatWouldBreakTheWorldIsRefusedNamingItsObjectAndField) {
    struct Case {
        const char* speed;
        const char* said; // what the log calls it
    };
    // A float past 3.4e38 is no float at all: the file is damaged there.
    const Case cases[] = {{"6e9", "REFUSED RECORD"},
                          {"3e38", "REFUSED RECORD"},
                          {"-5", "REFUSED RECORD"},
                          {"0", "REFUSED RECORD"},
                          {"1e39", "is not a valid record"}};
    // The first four speeds can be read as floats and are refused for their value; the last one
    // already fails as a record. In either case the log has to name the GUID and the path of the
    // field, and the game has to play on to a normal exit.
    for (auto [speed, said] : cases) {
        SCOPED_TRACE(speed);
        TempFolder folder;
        ContinuedGame(folder);
        const std::string saved =
            SaveOf(kHeroStatsGuid, std::string(R"({"currentStat":{"speed":)") + speed + R"(,"animationSpeed":1}})");
        folder.Write("save.data", saved);
        // The key goes down and is not released, so the hero walks for the rest of the run and a
        // bad speed that slipped through would show in the dumped placements.
        folder.Write("walk.jsonl", "{\"t\":0.1,\"type\":\"key_down\",\"key\":\"W\"}\n");
        std::vector<std::string> arguments = Headless(folder, "1");
        arguments.insert(arguments.end(),
                         {"--input", (folder / "walk.jsonl").string(), "--dump", (folder / "dump.json").string()});
        TestSupport::RunningGame game(arguments);
        GameRun run = game.Wait(60);
        EXPECT_FALSE(run.timedOut) << "the hero's move never ended";
        EXPECT_EQ(run.exitStatus, 0) << run.errorOutput;
        for (const char* words : {said, kHeroStatsGuid, "currentStat.speed"})
            EXPECT_NE(run.errorOutput.find(words), std::string::npos) << words << " in\n" << run.errorOutput;
        // The false makes a malformed dump a discarded value instead of an exception, and
        // PlacementsAreFinite answers false for that.
        EXPECT_TRUE(PlacementsAreFinite(nlohmann::json::parse(folder.Read("dump.json"), nullptr, false)))
            << "a position, rotation or scale became non-finite";
        EXPECT_EQ(folder.Read("save.data").find(std::string(R"("speed":)") + speed), std::string::npos)
            << "the bad value was saved again";
        EXPECT_EQ(folder.Read("save.data.damaged"), saved) << "the file as it was read is kept";
    }
}

TEST(GameExecutableFaults, ASavedRecordForNoLiveObjectIsSkippedAloudWithItsGuid) {
    TempFolder folder;
    ContinuedGame(folder);
    // One flipped bit in the cash's GUID: the cash record is skipped, and must not be lost with the next save.
    const std::string stranger = std::string(kCashGuid).replace(0, 1, "1");
    const std::string saved = SaveOf(stranger, R"({"amount":5000})");
    folder.Write("save.data", saved);
    GameRun run = TestSupport::RunGame(Headless(folder));
    EXPECT_EQ(run.exitStatus, 0) << run.errorOutput;
    EXPECT_NE(run.errorOutput.find("no object has the GUID " + stranger), std::string::npos) << run.errorOutput;
    // The whole file is set aside byte for byte, so the skipped 5000 can still be recovered, while
    // the new save no longer has a record for the unknown GUID.
    EXPECT_EQ(folder.Read("save.data.damaged"), saved);
    EXPECT_EQ(folder.Read("save.data").find(stranger), std::string::npos);
}

TEST(GameExecutableFaults, ASaveWithoutAUsableSceneInTheSettingsIsLoadedIntoTheCampAndPlays) {
    struct Case {
        const char* name;
        // nullopt means that no settings file is written at all, which is a different case from a
        // file without a "Scene".
        std::optional<std::string> settings;
        const char* said;
    };
    // The unlisted indices used to jump, fail, and load the save after the first frame, when the
    // bought mine's miner was still hidden.
    const Case cases[] = {{"no settings", std::nullopt, "THE SETTINGS HOLD NO SCENE"},
                          {"no scene", R"({"AllGame": 4})", "THE SETTINGS HOLD NO SCENE"},
                          {"an unlisted scene", R"({"Scene": 5, "AllGame": 4})", "THE SETTINGS HOLD SCENE 5"},
                          {"a negative scene", R"({"Scene": -1})", "THE SETTINGS HOLD SCENE -1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        if (c.settings) folder.Write("settings.json", *c.settings);
        // The two records belong to different objects, so the checks below show that the load
        // reached both, not just the first in the file.
        folder.Write("save.data", SaveOf({{kCashGuid, R"({"amount":777})"}, {kCampMineGuid, R"({"active":true})"}}));
        GameRun run = TestSupport::RunGame(Headless(folder, "2"));
        EXPECT_EQ(run.exitStatus, 0) << run.errorOutput.substr(0, 3000);
        EXPECT_NE(run.errorOutput.find(c.said), std::string::npos) << run.errorOutput.substr(0, 3000);
        const std::string save = folder.Read("save.data");
        EXPECT_NE(save.find(R"({"amount":777})"), std::string::npos) << "the cash was lost";
        // The quote and "position" after the GUID match an entry of the save's header, as SaveOf
        // writes it, so the GUID has to be listed as a record and not merely occur somewhere.
        EXPECT_NE(save.find(std::string(kCampMineGuid) + R"(","position")"), std::string::npos);
        EXPECT_NE(save.find(R"({"active":true})"), std::string::npos) << "the mine was lost";
        EXPECT_FALSE(folder.Has("save.data.damaged")) << "everything loaded";
    }
}

TEST(GameExecutableFaults, OnAFullDiskEverySaveFailsAloudButTheLogDoesNotGrowWithoutLimit) {
    TempFolder folder;
    ContinuedGame(folder);
    std::string timeline;
    // The pairs run from 0.1 s to 0.1 + 299 * 0.01 = 3.09 s, which leaves them all inside the 4
    // seconds of the run. With two events each, that is 600 events.
    for (int i = 0; i < 300; ++i) {
        std::string t = std::to_string(0.1 + i * 0.01);
        timeline += "{\"t\":" + t + ",\"type\":\"pause\"}\n{\"t\":" + t + ",\"type\":\"resume\"}\n";
    }
    folder.Write("pauses.jsonl", timeline);
    std::vector<std::string> arguments = Headless(folder, "4");
    arguments.insert(arguments.end(), {"--input", (folder / "pauses.jsonl").string()});
    // Optional so that the game can be started inside the block below and still be there after it.
    std::optional<TestSupport::RunningGame> game;
    {
        TestSupport::FileSizeLimit full(1); // every write of the game fails as on a full disk
        // The game has to start while the limit is in force to be under it. The limit object ends
        // with the block, before the test waits for the game and reads its output.
        game.emplace(arguments);
    }
    GameRun run = game->Wait(120);
    EXPECT_EQ(run.exitStatus, 0) << run.errorOutput.substr(0, 2000);
    const std::string failed = "cannot write the new content";
    std::size_t errors = 0;
    // Counts the occurrences; ++at moves past the start of the last match, or the same one would
    // be found forever.
    for (std::size_t at = 0; (at = run.errorOutput.find(failed, at)) != std::string::npos; ++at) ++errors;
    EXPECT_GE(errors, 2u) << "the failed saves were not said";
    // The lower bound shows that the failures are reported, this one of 22 that repeats are held
    // back. The running count looked for below stands in for the messages left out.
    EXPECT_LE(errors, 2u * 11) << "600 failed writes, each said";
    EXPECT_NE(run.errorOutput.find("times so far)"), std::string::npos);
}

TEST(GameExecutableFaults, TheGameLogIsRotatedAcrossSessions) {
    TempFolder folder;
    // 3 << 20 is 3145728 characters, and the newline makes 3145729 bytes, the size the rotated
    // file must still have.
    folder.Write("game.log", std::string(3 << 20, 'x') + "\n"); // left by many earlier sessions
    GameRun run = TestSupport::RunGame(Headless(folder));
    EXPECT_EQ(run.exitStatus, 0) << run.errorOutput;
    EXPECT_EQ(std::filesystem::file_size(folder / "game.log.1"), (3u << 20) + 1) << "kept as the previous file";
    // Less than 1 MiB shows that the new log starts afresh and does not carry the old content
    // along.
    EXPECT_LT(std::filesystem::file_size(folder / "game.log"), 1u << 20);
    EXPECT_NE(folder.Read("game.log").find("SAVE SYSTEM"), std::string::npos);
}
