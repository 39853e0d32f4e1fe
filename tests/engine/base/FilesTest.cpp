/*
 * Exercises the file helpers against a real temporary folder: whole reads and writes, appending,
 * the write probe and moving damaged files aside. A whole-file write goes through a temporary name
 * beside the target, so many tests plant links, FIFOs or folders under that name or the target's
 * and then check that nothing else was touched. Failed reads return a kind and a message, while
 * failed writes and appends return false and log, which is why a log capture is opened before
 * those calls.
 */
#include "engine/base/Files.hpp"

#include "engine/base/Log.hpp"
#include "tests/support/FileSizeLimit.hpp"
#include "tests/support/TempFolder.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>

using Engine::Files::NotRead;
using TestSupport::TempFolder;

namespace {

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// Matches on the text alone and does not look at the level, so a test that cares about the level
// has to check it separately.
bool AnyErrorNames(const Engine::ScopedLogCapture& log, const std::string& what) {
    for (auto& line : log.Texts())
        if (line.find(what) != std::string::npos) return true;
    return false;
}

} // namespace

TEST(Files, WrittenBytesReadBackExactly) {
    // Covers an empty file, zero bytes and line-ending bytes that text handling would alter, and
    // one mebibyte for contents larger than a small buffer.
    const std::vector<std::vector<std::uint8_t>> contents = {
        {}, Bytes("x"), {0x00, 0xff, 0x0a, 0x0d, 0x00}, std::vector<std::uint8_t>(1 << 20, 0x5a)};
    TempFolder folder;
    for (auto& content : contents) {
        ASSERT_TRUE(Engine::Files::WriteAllBytes(folder / "f.bin", content));
        auto read = Engine::Files::ReadAllBytes(folder / "f.bin");
        ASSERT_TRUE(read) << read.Error();
        EXPECT_EQ(*read, content) << "content of " << content.size() << " bytes";
    }
}

TEST(Files, WritingReplacesTheOldContentAndLeavesNoTemporaryFile) {
    TempFolder folder;
    // The old content is longer than the new, so writing over it in place without truncating would
    // leave a visible remainder.
    folder.Write("save.data", "an older and longer content");
    ASSERT_TRUE(Engine::Files::WriteAllText(folder / "save.data", "new"));
    EXPECT_EQ(folder.Read("save.data"), "new");
    EXPECT_FALSE(folder.Has("save.data.tmp"));
    EXPECT_TRUE(Engine::Files::Exists(folder / "save.data"));
}

TEST(Files, AMissingFileIsToldApartFromOneThatCannotBeRead) {
    TempFolder folder;
    auto read = Engine::Files::ReadAllBytes(folder / "absent");
    ASSERT_FALSE(read);
    EXPECT_EQ(read.Kind(), NotRead::Missing);
    EXPECT_NE(read.Error().find((folder / "absent").string()), std::string::npos) << read.Error();
    EXPECT_FALSE(Engine::Files::Exists(folder / "absent"));
}

TEST(Files, ReadingWhatIsNotAReadableFileFailsNamingIt) {
    TempFolder folder;
    std::filesystem::create_directory(folder / "a-folder");
    folder.Write("big", std::string(100, 'x'));
    // The return value is checked because without the FIFO the read would find a missing file and
    // the case would test something else.
    ASSERT_EQ(::mkfifo((folder / "a-fifo").c_str(), 0600), 0);
    struct Case {
        const char* name;
        std::uint64_t limit;
        NotRead kind;
    } cases[] = {{"a-folder", Engine::Files::kDefaultReadLimit, NotRead::NotAFile},
                 {"a-fifo", Engine::Files::kDefaultReadLimit, NotRead::NotAFile}, // opening it would block
                 {"big", 99, NotRead::Failed}};
    // The limit is inclusive: the 100-byte file fails with a limit of 99 and is read with a limit
    // of 100 after the loop.
    for (auto& c : cases) {
        auto read = Engine::Files::ReadAllBytes(folder / c.name, c.limit);
        ASSERT_FALSE(read) << c.name;
        EXPECT_EQ(read.Kind(), c.kind) << c.name;
        EXPECT_NE(read.Error().find((folder / c.name).string()), std::string::npos) << read.Error();
    }
    EXPECT_TRUE(Engine::Files::ReadAllBytes(folder / "big", 100));
}

TEST(Files, AWriteNeverGoesThroughWhatIsLeftUnderTheTemporaryName) {
    TempFolder folder;
    folder.Write("elsewhere", "not to be touched");
    // If the write opened the temporary name and followed the link, "elsewhere" would receive the
    // new text.
    std::filesystem::create_symlink(folder / "elsewhere", folder / "a.json.tmp");
    ASSERT_TRUE(Engine::Files::WriteAllText(folder / "a.json", "new"));
    ASSERT_EQ(::mkfifo((folder / "b.json.tmp").c_str(), 0600), 0); // opening it for writing would block
    ASSERT_TRUE(Engine::Files::WriteAllText(folder / "b.json", "new"));
    EXPECT_EQ(folder.Read("elsewhere"), "not to be touched");
    EXPECT_EQ(folder.Read("a.json"), "new");
    EXPECT_EQ(folder.Read("b.json"), "new");

    ASSERT_EQ(::mkfifo((folder / "events.jsonl").c_str(), 0600), 0); // opening it to append would block
    Engine::ScopedLogCapture log;
    // An append has to keep the existing file, so it cannot replace what is in the way as a
    // whole-file write does; it refuses and logs.
    EXPECT_FALSE(Engine::Files::AppendBytes(folder / "events.jsonl", Bytes("{}\n")));
    EXPECT_TRUE(AnyErrorNames(log, (folder / "events.jsonl").string()));
}

TEST(Files, NeitherTheWriteProbeNorAnAppendGoesThroughALinkLeftUnderTheirNames) {
    TempFolder elsewhere;
    elsewhere.Write("victim", "the player's own");
    TempFolder folder;
    // The link stands under the probe's own name, so a probe that opened it carelessly would
    // damage the victim in the other folder. That is checked at the end, after the appends have
    // had their chance too.
    std::filesystem::create_symlink(elsewhere / "victim", folder / ".write-probe");
    EXPECT_EQ(Engine::Files::CannotWriteIn(folder.Path()), std::nullopt) << "the folder can be written";
    EXPECT_FALSE(folder.Has(".write-probe")) << "the probe is removed again";

    std::filesystem::create_symlink(elsewhere / "victim", folder / "events.jsonl");
    // Opening a dangling link with permission to create would make its target, so this needs a
    // check apart from the link to an existing file.
    std::filesystem::create_symlink(elsewhere / "nowhere", folder / "dangling.jsonl");
    for (const char* name : {"events.jsonl", "dangling.jsonl"}) {
        Engine::ScopedLogCapture log;
        EXPECT_FALSE(Engine::Files::AppendBytes(folder / name, Bytes("{}\n"))) << name;
        EXPECT_TRUE(AnyErrorNames(log, (folder / name).string() + ": is not a regular file")) << name;
    }
    EXPECT_EQ(elsewhere.Read("victim"), "the player's own");
    EXPECT_FALSE(elsewhere.Has("nowhere")) << "the dangling link was followed to create its target";
}

TEST(Files, MovingAsideNumbersTheCopiesAndReplacesOnlyTheOldestWhenAllAreTaken) {
    TempFolder folder;
    // Rounds 1 to 3 fill "damaged", "damaged.2" and "damaged.3". In round 4 all three names are
    // taken, so the copy with the oldest time gives way, which is the unnumbered one from round 1.
    for (int round = 1; round <= 4; ++round) {
        folder.Write("save.data", "copy " + std::to_string(round));
        // Distinct times, oldest first, whatever the file system's resolution.
        auto moved = Engine::Files::MoveAside(folder / "save.data", "damaged", 3);
        ASSERT_TRUE(moved) << moved.Error();
        // The time is set after the move, on the copy itself, because the choice of the oldest
        // goes by these times. Rounds run within milliseconds of each other and could otherwise
        // tie.
        std::filesystem::last_write_time(*moved,
                                         std::filesystem::file_time_type::clock::now() + std::chrono::hours(round));
        EXPECT_FALSE(folder.Has("save.data"));
    }
    EXPECT_EQ(folder.Read("save.data.damaged"), "copy 4"); // was the oldest
    EXPECT_EQ(folder.Read("save.data.damaged.2"), "copy 2");
    EXPECT_EQ(folder.Read("save.data.damaged.3"), "copy 3");
    EXPECT_FALSE(folder.Has("save.data.damaged.4"));

    auto absent = Engine::Files::MoveAside(folder / "none", "damaged");
    EXPECT_FALSE(absent);
    EXPECT_NE(absent.Error().find((folder / "none").string()), std::string::npos) << absent.Error();
}

TEST(Files, AFailedWriteIsLoggedAndKeepsTheOldFile) {
    struct Case {
        const char* what;
        // Runs after "save.data" has been written with its old content, so it can add obstacles
        // around that file.
        std::function<void(const TempFolder&)> arrange;
        const char* target;
        std::size_t size;
        rlim_t fileLimit = RLIM_INFINITY;
        // False where the test itself put a folder under the temporary name, which the failed
        // write must leave there.
        bool leavesNoTemporary = true;
        const char* says = "is kept"; // what the message says of what is left
    };
    const Case cases[] = {
        {"the folder is missing", [](const TempFolder&) {}, "missing/save.data", 10, RLIM_INFINITY, true,
         "nothing was written"},
        {"the temporary name is taken by a folder",
         [](const TempFolder& f) { std::filesystem::create_directory(f / "save.data.tmp"); }, "save.data", 10,
         RLIM_INFINITY, false},
        {"the disk fills up in the middle", [](const TempFolder&) {}, "save.data", 64 * 1024, 4096},
        {"the file is a folder", [](const TempFolder& f) { std::filesystem::create_directory(f / "dir.data"); },
         "dir.data", 10, RLIM_INFINITY, true, "nothing was written"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        folder.Write("save.data", "old");
        c.arrange(folder);
        Engine::ScopedLogCapture log;
        bool written;
        {
            // The limit covers the write alone and ends with the block, so the checks that follow
            // run without it. With 4096 bytes allowed and 64 KiB to write, the failure comes after
            // part of the data is already out.
            TestSupport::FileSizeLimit limit(c.fileLimit);
            written = Engine::Files::WriteAllBytes(folder / c.target, std::vector<std::uint8_t>(c.size, 'n'));
        }
        EXPECT_FALSE(written);
        // Checked in each case, also where the target is another path: a failure must leave the
        // neighbouring file alone.
        EXPECT_EQ(folder.Read("save.data"), "old");
        EXPECT_TRUE(AnyErrorNames(log, (folder / c.target).string()));
        // Must stop the test here, since back() on an empty list is undefined.
        ASSERT_FALSE(log.Sink().Lines().empty());
        EXPECT_EQ(log.Sink().Lines().back().level, Engine::LogLevel::Error);
        EXPECT_NE(log.Sink().Lines().back().text.find(c.says), std::string::npos) << log.Sink().Lines().back().text;
        if (c.leavesNoTemporary) {
            EXPECT_FALSE(std::filesystem::exists(Engine::Files::TemporaryPathFor(folder / c.target)));
        }
    }
}
