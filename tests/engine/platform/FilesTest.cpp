/*
 * Checks whole-file reading and writing against a real temporary folder. Writes go through a
 * temporary file beside the target, so a write that fails leaves the old content in place, and it
 * is logged as an error. Reads report one of three outcomes: read, missing or failed. To make a
 * write break off in the middle, the tests lower the file size limit of their own process for a
 * moment.
 */
#include "engine/platform/Files.hpp"

#include "engine/core/Log.hpp"
#include "tests/support/TempFolder.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <sys/resource.h>

using Engine::Files::ReadStatus;
using TestSupport::TempFolder;

namespace {

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// Looks for a path in the captured lines, since a failure message has to say which file it is
// about.
bool AnyErrorNames(const Engine::ScopedLogCapture& log, const std::string& what) {
    for (auto& line : log.Texts())
        if (line.find(what) != std::string::npos) return true;
    return false;
}

} // namespace

TEST(Files, WrittenBytesReadBackExactly) {
    // The contents cover an empty file, zero bytes, carriage returns and line feeds that a text
    // mode might alter, and 1 << 20 bytes, which is one mebibyte.
    const std::vector<std::vector<std::uint8_t>> contents = {
        {}, Bytes("x"), {0x00, 0xff, 0x0a, 0x0d, 0x00}, std::vector<std::uint8_t>(1 << 20, 0x5a)};
    TempFolder folder;
    for (auto& content : contents) {
        ASSERT_TRUE(Engine::Files::WriteAllBytes(folder / "f.bin", content));
        auto read = Engine::Files::ReadAllBytes(folder / "f.bin");
        ASSERT_EQ(read.status, ReadStatus::Read);
        EXPECT_EQ(read.bytes, content) << "content of " << content.size() << " bytes";
    }
}

TEST(Files, WritingReplacesTheOldContentAndLeavesNoTemporaryFile) {
    TempFolder folder;
    // The old content is longer than the new, so any leftover tail would show in the comparison.
    folder.Write("save.data", "an older and longer content");
    ASSERT_TRUE(Engine::Files::WriteAllText(folder / "save.data", "new"));
    EXPECT_EQ(folder.Read("save.data"), "new");
    EXPECT_FALSE(folder.Has("save.data.tmp"));
    EXPECT_TRUE(Engine::Files::Exists(folder / "save.data"));
}

// A missing file has a status of its own and no error text, so callers can tell a first start from
// a real failure.
TEST(Files, AMissingFileIsMissingAndNotAnError) {
    TempFolder folder;
    auto read = Engine::Files::ReadAllBytes(folder / "absent");
    EXPECT_EQ(read.status, ReadStatus::Missing);
    EXPECT_TRUE(read.error.empty());
    EXPECT_FALSE(Engine::Files::Exists(folder / "absent"));
}

// The limit is inclusive: 100 bytes fail with a limit of 99 and are read with a limit of 100. A
// failed read returns no bytes at all, not the part that would have fitted.
TEST(Files, ReadingWhatIsNotAReadableFileFailsNamingIt) {
    TempFolder folder;
    std::filesystem::create_directory(folder / "a-folder");
    folder.Write("big", std::string(100, 'x'));
    struct Case {
        const char* name;
        std::uint64_t limit;
    } cases[] = {{"a-folder", Engine::Files::kDefaultReadLimit}, {"big", 99}};
    for (auto& c : cases) {
        auto read = Engine::Files::ReadAllBytes(folder / c.name, c.limit);
        EXPECT_EQ(read.status, ReadStatus::Failed) << c.name;
        EXPECT_NE(read.error.find((folder / c.name).string()), std::string::npos) << read.error;
        EXPECT_TRUE(read.bytes.empty());
    }
    EXPECT_EQ(Engine::Files::ReadAllBytes(folder / "big", 100).status, ReadStatus::Read);
}

// Lets writes beyond `bytes` fail with EFBIG, as a full disk fails them.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        // Must come before the limit is lowered: by default SIGXFSZ ends the process, and only
        // when it is ignored does the write return EFBIG.
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved_;
        // Lowers only the soft limit. The hard limit stays, so the destructor may raise the soft
        // one again without privileges.
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        // Undone in reverse order, so the signal is ignored for as long as the low limit holds.
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }

private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};

// Every row writes to a target that cannot be written and then checks that save.data still says
// "old", even where the target is another path.
TEST(Files, AFailedWriteIsLoggedAndKeepsTheOldFile) {
    struct Case {
        const char* what;
        std::function<void(const TempFolder&)> arrange;
        const char* target;
        std::size_t size;
        rlim_t fileLimit = RLIM_INFINITY;
        // False just for the row that puts a folder at the temporary name itself; that folder is
        // not the writer's to remove.
        bool leavesNoTemporary = true;
        const char* says = "is kept"; // what the message says of what is left
    };
    // In the row with the full disk, 64 * 1024 = 65536 bytes meet a limit of 4096, so the write
    // starts well and fails on the way.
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
            // The limit holds for the whole process, so it is confined to this block and gone
            // before anything else is written.
            FileSizeLimit limit(c.fileLimit);
            written = Engine::Files::WriteAllBytes(folder / c.target, std::vector<std::uint8_t>(c.size, 'n'));
        }
        EXPECT_FALSE(written);
        EXPECT_EQ(folder.Read("save.data"), "old");
        EXPECT_TRUE(AnyErrorNames(log, (folder / c.target).string()));
        // Stops here when nothing was logged, because back() on an empty list is undefined.
        ASSERT_FALSE(log.Sink().Lines().empty());
        EXPECT_EQ(log.Sink().Lines().back().level, Engine::LogLevel::Error);
        EXPECT_NE(log.Sink().Lines().back().text.find(c.says), std::string::npos) << log.Sink().Lines().back().text;
        if (c.leavesNoTemporary) {
            EXPECT_FALSE(std::filesystem::exists(Engine::Files::TemporaryPathFor(folder / c.target)));
        }
    }
}
