/*
 * Checks that taking a folder's lock gives one holder at a time and tells three kinds of failure
 * apart: in use, refused and failed. The lock is a file named "game.lock" inside the folder, which
 * holds the process id while it is taken. Because taking it writes to that file, the tests plant
 * links and other objects under the name and check that nothing they lead to is changed.
 */
#include "engine/base/FolderLock.hpp"

#include "tests/support/TempFolder.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

using Engine::FolderLock;
using TestSupport::TempFolder;

TEST(FolderLock, TheFirstTakerHoldsTheFolderAndASecondOneIsToldItIsInUse) {
    TempFolder folder;
    FolderLock::Taken first = FolderLock::Take(folder.Path());
    ASSERT_TRUE(first) << first.Error();
    EXPECT_EQ(folder.Read("game.lock"), std::to_string(::getpid()) + "\n");
    // Both takes come from the same process, so a lock that belongs to the process, as POSIX
    // record locks do, would be granted twice and fail here.
    FolderLock::Taken second = FolderLock::Take(folder.Path());
    ASSERT_FALSE(second);
    EXPECT_EQ(second.Kind(), FolderLock::NotTaken::InUse);
    EXPECT_NE(second.Error().find("in use by another running game"), std::string::npos) << second.Error();
    // Gives up the lock while the result object itself is still alive, so the next take shows that
    // the release happens at this point.
    first->reset();
    EXPECT_TRUE(FolderLock::Take(folder.Path())) << "the lock outlived its holder";
}

TEST(FolderLock, ALockFileThatIsNotTheGamesOwnIsRefusedAndLeftAsItWas) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas below capture nothing.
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
        // The lock goes in a subfolder, so the victim and the missing target lie outside it but on
        // the same file system, which a hard link requires.
        std::filesystem::create_directory(folder / "data");
        folder.Write("victim", "the player's own\n");
        c.plant(folder);
        FolderLock::Taken taken = FolderLock::Take(folder / "data");
        ASSERT_FALSE(taken);
        EXPECT_EQ(taken.Kind(), FolderLock::NotTaken::Refused);
        EXPECT_NE(taken.Error().find((folder / "data" / "game.lock").string()), std::string::npos) << taken.Error();
        EXPECT_NE(taken.Error().find(c.said), std::string::npos) << taken.Error();
        // Writing the process id through either kind of link would have replaced this text.
        EXPECT_EQ(folder.Read("victim"), "the player's own\n");
        EXPECT_FALSE(folder.Has("nowhere")) << "the link was followed to create its target";
    }
}

// A folder where no lock file can be made: the game plays on without the lock, so this is told apart from a refusal.
TEST(FolderLock, ALockFileThatCannotBeMadeIsAFailureNamingIt) {
    TempFolder folder;
    // The missing folder is not created on the way; the take fails and names the lock file it
    // could not make.
    FolderLock::Taken taken = FolderLock::Take(folder / "no-such-folder");
    ASSERT_FALSE(taken);
    EXPECT_EQ(taken.Kind(), FolderLock::NotTaken::Failed);
    EXPECT_NE(taken.Error().find((folder / "no-such-folder" / "game.lock").string()), std::string::npos)
        << taken.Error();
}
