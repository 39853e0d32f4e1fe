// The game executable in a hostile host: links planted in its data folder,
// standard streams closed or broken at start, timelines that are no files,
// and what its console shows. It never writes through a link, never blocks
// and never dies before it saves.
#include "tests/app/GameProcess.hpp"
#include "tests/support/TempFolder.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <regex>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// POSIX leaves it to the program to declare this; it hands the test's own environment on to the
// game.
extern char** environ;

namespace {

using TestSupport::GameRun;
using TestSupport::TempFolder;

// Compared whole after each run, so a single byte added, changed or cut off by the game shows.
const std::string kPrecious = "a file of the player's own\n";

std::vector<std::string> HeadlessOn(const TempFolder& folder, std::vector<std::string> extra = {}) {
    std::vector<std::string> arguments = {"--headless", "--seconds", "0.3", "--data-dir", folder.Path().string()};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return arguments;
}

// A settings file the game reports as damaged: a warning on the console at every start.
void DamagedSettings(const TempFolder& folder) { folder.Write("settings.json", "{\"Scene\": 0, damaged"); }

// How the game's standard streams are set up when it starts.
enum class Streams {
    ErrorClosed,     // standard error closed
    AllClosed,       // standard input, output and error closed
    ErrorReaderGone, // standard error a pipe whose reader has already quit
};

// Runs the game with its streams set up so; the exit status, or -1 when it
// did not end normally (killed by a signal, or by us after `timeoutSeconds`).
int RunWithStreams(const std::vector<std::string>& arguments, Streams streams, double timeoutSeconds = 120) {
    // The program's path comes first, as argv[0], and is also what posix_spawn starts below.
    std::vector<std::string> text{GAME_EXECUTABLE};
    text.insert(text.end(), arguments.begin(), arguments.end());
    // posix_spawn takes pointers to writable characters and a null at the end. They point into
    // `text`, which must not change or go out of scope before the spawn.
    std::vector<char*> argv;
    for (std::string& argument : text) argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    int pipeEnds[2] = {-1, -1};
    if (streams == Streams::ErrorReaderGone) {
        if (::pipe(pipeEnds) != 0) return -2;
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
        // The game would otherwise inherit a copy of the reading end. The pipe would then still
        // have a reader, and writing to it would raise no SIGPIPE.
        posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
        ::close(pipeEnds[0]); // the reader is gone before the game writes a line
    } else {
        if (streams == Streams::AllClosed) {
            posix_spawn_file_actions_addclose(&actions, STDIN_FILENO);
            posix_spawn_file_actions_addclose(&actions, STDOUT_FILENO);
        }
        // A newly opened file gets the lowest free descriptor. With 2 closed, one of the game's
        // own files could land there and receive what is written to standard error.
        posix_spawn_file_actions_addclose(&actions, STDERR_FILENO);
    }
    // A test runner that ignores SIGPIPE would hand that on: the game must cope with the default.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    // The set of signals given above has no effect without this flag.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    pid_t child = 0;
    int spawned = posix_spawn(&child, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (pipeEnds[1] >= 0) ::close(pipeEnds[1]);
    // posix_spawn returns its error instead of setting errno. The -2 keeps a game that could not
    // be started apart from one that ended badly (-1) and from real exit statuses, 0 to 255.
    if (spawned != 0) return -2;

    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    int status = 0;
    // With WNOHANG, waitpid returns 0 as long as the game is still running, so the loop can watch
    // the deadline in between.
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // For a child killed by a signal there is no exit status to read, so WIFEXITED has to be asked
    // first.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool Says(const GameRun& run, const std::string& words) { return run.errorOutput.find(words) != std::string::npos; }

} // namespace

TEST(GameExecutableHost, NothingInTheDataFolderIsWrittenThroughASymbolicLink) {
    TempFolder elsewhere;
    TempFolder folder;
    folder.Write("settings.json", "{\"Scene\": 0}");
    // Each link bears a name the game uses in its data folder and leads to a file in another one,
    // so writing through it would change that file's content.
    for (const char* name : {".write-probe", "game.log", "analytics.jsonl"}) {
        const std::string victim = std::string("victim") + name;
        elsewhere.Write(victim, kPrecious);
        std::filesystem::create_symlink(elsewhere / victim, folder / name);
    }
    GameRun run = TestSupport::RunGame(HeadlessOn(folder));
    EXPECT_EQ(run.exitStatus, 0) << run.errorOutput;
    for (const char* name : {".write-probe", "game.log", "analytics.jsonl"})
        EXPECT_EQ(elsewhere.Read(std::string("victim") + name), kPrecious) << name << " was written through";
    // The log's link has to be named on the console, since the log itself is not there to tell of
    // it.
    EXPECT_TRUE(Says(run, (folder / "game.log").string() + " is a symbolic link")) << run.errorOutput;
    EXPECT_FALSE(Says(run, "progress will not be saved")) << "the planted probe made the folder look read-only";
    EXPECT_TRUE(folder.Has("save.data"));
}

TEST(GameExecutableHost, ALockFileThatIsNotTheGamesOwnIsRefusedAndTheGameDoesNotRunUnlocked) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*plant)(const std::filesystem::path& victim, const std::filesystem::path& lock);
        const char* said;
    };
    const Case cases[] = {
        {"a symbolic link",
         [](const std::filesystem::path& victim, const std::filesystem::path& lock) {
             std::filesystem::create_symlink(victim, lock);
         },
         "is a symbolic link"},
        {"a hard link to another file",
         [](const std::filesystem::path& victim, const std::filesystem::path& lock) {
             // A hard link is a regular file like any other, so its type gives nothing away; only
             // the count of its names shows that it is also the victim.
             std::filesystem::create_hard_link(victim, lock);
         },
         "has other names"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder; // the victim beside it, on the same file system, so that a hard link can be made
        std::filesystem::create_directory(folder / "data");
        folder.Write("victim", kPrecious);
        // The data folder is a subfolder, so the victim lies outside what the game is told to use.
        c.plant(folder / "victim", folder / "data" / "game.lock");
        GameRun run =
            TestSupport::RunGame({"--headless", "--seconds", "0.3", "--data-dir", (folder / "data").string()});
        // The same status as for a folder in use by another game: without its lock the game does
        // not start.
        EXPECT_EQ(run.exitStatus, 1) << run.errorOutput;
        EXPECT_TRUE(Says(run, (folder / "data" / "game.lock").string() + " " + c.said)) << run.errorOutput;
        EXPECT_EQ(folder.Read("victim"), kPrecious);
        EXPECT_FALSE(folder.Has("data/save.data")) << "it ran unlocked";
    }
}

TEST(GameExecutableHost, AFifoNamedGameLogIsNoLogFileAndNeverBlocksTheStart) {
    TempFolder folder;
    // Opening a FIFO for writing normally waits for a reader, and there is none here.
    ASSERT_EQ(::mkfifo((folder / "game.log").c_str(), 0600), 0);
    TestSupport::RunningGame game(HeadlessOn(folder));
    GameRun run = game.Wait(60);
    EXPECT_FALSE(run.timedOut) << "blocked on the FIFO";
    EXPECT_EQ(run.exitStatus, 0) << run.errorOutput;
    EXPECT_TRUE(Says(run, (folder / "game.log").string() + " is not a regular file")) << run.errorOutput;
    // The log is optional, the save is not: the game plays on without a log file and still saves.
    EXPECT_TRUE(folder.Has("save.data"));
}

TEST(GameExecutableHost, AnErrorStreamWhoseReaderHasGoneNeverEndsTheGameBeforeItSaves) {
    TempFolder folder;
    DamagedSettings(folder); // something to say on the console at once
    // A death by SIGPIPE would come back as -1, since the helper gives a status only for a normal
    // exit.
    EXPECT_EQ(RunWithStreams(HeadlessOn(folder), Streams::ErrorReaderGone), 0) << "killed by SIGPIPE";
    EXPECT_TRUE(folder.Has("save.data"));
    EXPECT_NE(folder.Read("game.log").find("APP PAUSED. GAME RUNNING"), std::string::npos) << folder.Read("game.log");
}

TEST(GameExecutableHost, StandardStreamsClosedAtStartNeverCarryLogLinesIntoTheFilesOfTheDataFolder) {
    for (Streams streams : {Streams::ErrorClosed, Streams::AllClosed}) {
        SCOPED_TRACE(streams == Streams::ErrorClosed ? "standard error closed" : "all three closed");
        TempFolder folder;
        DamagedSettings(folder);
        EXPECT_EQ(RunWithStreams(HeadlessOn(folder), streams), 0);
        // regex_match has to cover the whole text, so one log line after the number and its
        // newline is enough to fail.
        EXPECT_TRUE(std::regex_match(folder.Read("game.lock"), std::regex("[0-9]+\n")))
            << "game.lock holds: " << folder.Read("game.lock");
        // "game: " is what the console puts before each message, so finding it in one of these
        // files means that console output went there.
        for (const char* name : {"save.data", "settings.json", "analytics.jsonl"})
            EXPECT_EQ(folder.Read(name).find("game: "), std::string::npos) << name << ": " << folder.Read(name);
        EXPECT_NE(folder.Read("game.log").find("settings"), std::string::npos) << "the log lost the warning";
    }
}

TEST(GameExecutableHost, ATimelineThatIsNoFileIsRefusedAsABadFlagWithoutBlocking) {
    TempFolder folder;
    ASSERT_EQ(::mkfifo((folder / "fifo.jsonl").c_str(), 0600), 0);
    std::filesystem::create_directory(folder / "folder.jsonl");
    // A FIFO, a folder, a device and a missing path: none is a regular file, and the FIFO would
    // also block a plain open.
    const std::string inputs[] = {(folder / "fifo.jsonl").string(), (folder / "folder.jsonl").string(), "/dev/null",
                                  (folder / "missing.jsonl").string()};
    for (const std::string& input : inputs) {
        SCOPED_TRACE(input);
        TestSupport::RunningGame game(HeadlessOn(folder, {"--input", input}));
        GameRun run = game.Wait(30);
        EXPECT_FALSE(run.timedOut) << "blocked on the timeline";
        // Status 2 marks a bad flag; a regular file with bad content gives 3.
        EXPECT_EQ(run.exitStatus, 2) << run.errorOutput;
        EXPECT_TRUE(Says(run, "game: --input " + input + ": ")) << run.errorOutput;
    }
}

TEST(GameExecutableHost, TheConsoleShowsWarningsAndErrorsWhileGameLogKeepsEveryLineAndVerboseShowsAll) {
    TempFolder folder;
    DamagedSettings(folder);
    GameRun quiet = TestSupport::RunGame(HeadlessOn(folder));
    EXPECT_EQ(quiet.exitStatus, 0) << quiet.errorOutput;
    EXPECT_TRUE(Says(quiet, "game: error: settings: ")) << quiet.errorOutput;
    // The save system's lines are ordinary messages, so they stay off the console without
    // --verbose even though the log has them.
    EXPECT_FALSE(Says(quiet, "SAVE SYSTEM")) << quiet.errorOutput;
    // Read before the second run, so the lines looked for were written by the quiet one.
    const std::string log = folder.Read("game.log");
    for (const char* line :
         {"\n############# SAVE SYSTEM: START\n", "\n############# SAVE SYSTEM: PROCESSING SAVING\n"})
        EXPECT_NE(log.find(line), std::string::npos) << line << " is not in game.log as it was:\n" << log;

    GameRun verbose = TestSupport::RunGame(HeadlessOn(folder, {"--verbose"}));
    EXPECT_EQ(verbose.exitStatus, 0) << verbose.errorOutput;
    // The same message as in the log, but with the console's "game: " before it.
    EXPECT_TRUE(Says(verbose, "game: ############# SAVE SYSTEM: START\n")) << verbose.errorOutput;
}
