#include "engine/base/FolderLock.hpp"

#include "tests/support/TempFolder.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

using Engine::FolderLock;
using TestSupport::TempFolder;

TEST(FolderLock, TheFirstTakerHoldsTheFolderAndASecondOneIsToldItIsInUse) {
    TempFolder folder;
    FolderLock::Taken first = FolderLock::Take(folder.Path());
    ASSERT_TRUE(first.lock) << first.error;
    EXPECT_EQ(folder.Read("game.lock"), std::to_string(::getpid()) + "\n");
    FolderLock::Taken second = FolderLock::Take(folder.Path());
    EXPECT_FALSE(second.lock);
    EXPECT_TRUE(second.inUse);
    EXPECT_FALSE(second.refused);
    first.lock.reset();
    EXPECT_TRUE(FolderLock::Take(folder.Path()).lock) << "the lock outlived its holder";
}

TEST(FolderLock, ALockFileThatIsNotTheGamesOwnIsRefusedAndLeftAsItWas) {
    struct Case {
        const char* what;
        void (*plant)(const TempFolder& folder);
        const char* said;
    };
    const Case cases[] = {
        {"a symbolic link to a file",
         [](const TempFolder& f) { std::filesystem::create_symlink(f / "victim", f / "data" / "game.lock"); },
         "is a symbolic link"},
        {"a symbolic link to nowhere",
         [](const TempFolder& f) { std::filesystem::create_symlink(f / "nowhere", f / "data" / "game.lock"); },
         "is a symbolic link"},
        {"a hard link",
         [](const TempFolder& f) { std::filesystem::create_hard_link(f / "victim", f / "data" / "game.lock"); },
         "has other names"},
        {"a FIFO", [](const TempFolder& f) { ::mkfifo((f / "data" / "game.lock").c_str(), 0600); },
         "is not a regular file"},
        {"a folder", [](const TempFolder& f) { std::filesystem::create_directory(f / "data" / "game.lock"); },
         "is not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        std::filesystem::create_directory(folder / "data");
        folder.Write("victim", "the player's own\n");
        c.plant(folder);
        FolderLock::Taken taken = FolderLock::Take(folder / "data");
        EXPECT_FALSE(taken.lock);
        EXPECT_FALSE(taken.inUse);
        EXPECT_TRUE(taken.refused);
        EXPECT_NE(taken.error.find((folder / "data" / "game.lock").string()), std::string::npos) << taken.error;
        EXPECT_NE(taken.error.find(c.said), std::string::npos) << taken.error;
        EXPECT_EQ(folder.Read("victim"), "the player's own\n");
        EXPECT_FALSE(folder.Has("nowhere")) << "the link was followed to create its target";
    }
}
