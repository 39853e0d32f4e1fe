/*
 * Checks the life of stored integers: values set in memory reach the JSON file on Flush, and
 * another store on the same path sees them after Load. Flush leaves the file alone while nothing
 * has been set, even when Load found it damaged. A failed Flush must not lose the pending values.
 * A store built without a path still holds values and flushes with success.
 */
#include "engine/platform/SettingsStore.hpp"

#include "engine/core/Log.hpp"
#include "tests/support/TempFolder.hpp"

#include <gtest/gtest.h>

using Engine::SettingsStore;
using TestSupport::TempFolder;

TEST(SettingsStore, ValuesSurviveAFlushAndAReload) {
    TempFolder folder;
    SettingsStore store(folder / "settings.json");
    store.Load();
    EXPECT_FALSE(store.HasKey("Scene"));
    EXPECT_EQ(store.GetInt("Scene", 7), 7);
    store.SetInt("Scene", 2);
    // The smallest 32-bit integer, written as a subtraction because 2147483648 on its own does not
    // fit an int.
    store.SetInt("AllGame", -2147483647 - 1);
    store.SetInt("Scene", 3);
    ASSERT_TRUE(store.Flush());

    SettingsStore reloaded(folder / "settings.json");
    reloaded.Load();
    EXPECT_EQ(reloaded.GetInt("Scene"), 3);
    EXPECT_EQ(reloaded.GetInt("AllGame"), -2147483647 - 1);
    EXPECT_FALSE(reloaded.LoadedDamagedFile());
}

TEST(SettingsStore, NothingIsWrittenUntilAValueChanges) {
    TempFolder folder;
    SettingsStore store(folder / "settings.json");
    store.Load();
    ASSERT_TRUE(store.Flush());
    EXPECT_FALSE(folder.Has("settings.json"));

    // The odd spacing makes a rewrite visible, since the later comparison is byte for byte.
    folder.Write("settings.json", "{ \"Scene\" : 1 }");
    store.Load();
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(folder.Read("settings.json"), "{ \"Scene\" : 1 }");
}

TEST(SettingsStore, AValueSetButNotFlushedIsNotStored) {
    TempFolder folder;
    SettingsStore store(folder / "settings.json");
    store.SetInt("Scene", 1);
    // A second store has no view of the first one's memory, so it shows what is on disk.
    SettingsStore other(folder / "settings.json");
    other.Load();
    EXPECT_FALSE(other.HasKey("Scene"));
}

TEST(SettingsStore, ADamagedFileReadsAsEmptyAndIsKeptUntilTheGameWrites) {
    const char* damaged[] = {
        "",                              // cut off before anything was written
        "{\"Scene\":1",                  // torn
        "[1,2]",                         // not an object
        "{\"Scene\":\"one\"}",           // not an integer
        "{\"Scene\":1.5}",               // not an integer
        "{\"Scene\":2147483648}",        // past 32 bits
        "\x89PNG\r\n\x1a\n",             // another file entirely
    };
    for (const char* content : damaged) {
        SCOPED_TRACE(content);
        TempFolder folder;
        folder.Write("settings.json", content);
        Engine::ScopedLogCapture log;
        SettingsStore store(folder / "settings.json");
        store.Load();
        EXPECT_TRUE(store.LoadedDamagedFile());
        EXPECT_FALSE(store.HasKey("Scene"));
        // One damaged file gives exactly one error line, and that line names the path.
        ASSERT_EQ(log.Sink().Lines().size(), 1u);
        EXPECT_EQ(log.Sink().Lines()[0].level, Engine::LogLevel::Error);
        EXPECT_NE(log.Texts()[0].find((folder / "settings.json").string()), std::string::npos) << log.Texts()[0];

        ASSERT_TRUE(store.Flush());
        EXPECT_EQ(folder.Read("settings.json"), content) << "flushed without a value written";

        // The first value set is what allows the write. The damaged bytes must then survive under
        // the .damaged name while the new file starts afresh, holding Scene as 4.
        store.SetInt("Scene", 4);
        ASSERT_TRUE(store.Flush());
        EXPECT_EQ(folder.Read("settings.json.damaged"), content);
        SettingsStore reloaded(folder / "settings.json");
        reloaded.Load();
        EXPECT_EQ(reloaded.GetInt("Scene"), 4);
        EXPECT_FALSE(reloaded.LoadedDamagedFile());
    }
}

TEST(SettingsStore, AStoreWithoutAFileLivesInMemory) {
    SettingsStore store;
    store.Load();
    store.SetInt("Scene", 5);
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(store.GetInt("Scene"), 5);
}

TEST(SettingsStore, AFailedFlushKeepsTheValuesForTheNextOne) {
    TempFolder folder;
    // Flush writes through this temporary name, so a folder sitting there makes opening the file
    // for writing fail.
    std::filesystem::create_directory(folder / "settings.json.tmp"); // the write cannot begin
    SettingsStore store(folder / "settings.json");
    store.SetInt("Scene", 1);
    {
        Engine::ScopedLogCapture log;
        EXPECT_FALSE(store.Flush());
    }
    std::filesystem::remove(folder / "settings.json.tmp");
    // Nothing is set between the two flushes, so this one writes the value only if the failed
    // flush left it marked as unsaved.
    ASSERT_TRUE(store.Flush());
    SettingsStore reloaded(folder / "settings.json");
    reloaded.Load();
    EXPECT_EQ(reloaded.GetInt("Scene"), 1);
}
