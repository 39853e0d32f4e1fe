/*
 * Drives a store of integers kept under string keys in a JSON file: Load reads the file, the
 * setters change memory, and Flush writes only when something has changed. To see what reached the
 * disk, tests open a second store on the same path or read the file's text. Content that cannot be
 * used counts as no values and is reported in a single log line, and a damaged file stays as it is
 * until a value is really written. ScopedLogCapture counts those lines, and TempFolder gives a
 * test its own place for files.
 */
#include "engine/base/SettingsStore.hpp"

#include "engine/base/Log.hpp"
#include "tests/support/TempFolder.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <sys/stat.h>

using Engine::SettingsStore;
using TestSupport::TempFolder;

TEST(SettingsStore, ValuesSurviveAFlushAndAReload) {
    TempFolder folder;
    SettingsStore store(folder / "settings.json");
    store.Load();
    EXPECT_FALSE(store.HasKey("Scene"));
    // The second argument is what a missing key gives back.
    EXPECT_EQ(store.GetInt("Scene", 7), 7);
    store.SetInt("Scene", 2);
    // The smallest 32-bit integer. It is written as a difference because 2147483648 does not fit
    // an int before the minus sign is applied.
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

    // The spacing differs from what the store itself writes, so even a rewrite with the same value
    // would show in the comparison below.
    folder.Write("settings.json", "{ \"Scene\" : 1 }");
    store.Load();
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(folder.Read("settings.json"), "{ \"Scene\" : 1 }");
}

TEST(SettingsStore, AValueSetButNotFlushedIsNotStored) {
    TempFolder folder;
    SettingsStore store(folder / "settings.json");
    store.SetInt("Scene", 1);
    SettingsStore other(folder / "settings.json");
    other.Load();
    EXPECT_FALSE(other.HasKey("Scene"));
}

TEST(SettingsStore, ADamagedFileReadsAsEmptyAndIsKeptUntilTheGameWrites) {
    // 100000 open brackets would exhaust the stack of a parser that calls itself for each level.
    // The store must refuse the text and not crash.
    const std::string deep = "{\"Scene\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
    const std::string longKey = "{\"" + std::string(100000, 'k') + "\": 1.5}";
    const std::string damaged[] = {
        deep,                               // nested far past any stack
        longKey,                            // a huge key, quoted only in part
        "{\"Scene\":18446744073709551615}", // 2^64 - 1, not -1
        "{\"Scene\":-2147483649}",          // below 32 bits
        "{\"Scene\":1,\"Gold\":{\"a\":1}}", // an object inside
        "",                                 // cut off before anything was written
        "{\"Scene\":1",                     // torn
        "[1,2]",                            // not an object
        "{\"Scene\":\"one\"}",              // not an integer
        "{\"Scene\":1.5}",                  // not an integer
        "{\"Scene\":2147483648}",           // past 32 bits
        "\x89PNG\r\n\x1a\n",                // another file entirely
    };
    for (const std::string& content : damaged) {
        // Names the failing case in the output, cut to 60 characters because two of the texts run
        // past 100000.
        SCOPED_TRACE(content.substr(0, 60));
        TempFolder folder;
        folder.Write("settings.json", content);
        // Opened before the load, so the count below covers whatever this store logs while
        // reading.
        Engine::ScopedLogCapture log;
        SettingsStore store(folder / "settings.json");
        store.Load();
        EXPECT_TRUE(store.LoadedDamagedFile());
        // Holds also for {"Scene":1,"Gold":{"a":1}}, where a good value stands before the fault: a
        // damaged file gives nothing, not the part read so far.
        EXPECT_FALSE(store.HasKey("Scene"));
        ASSERT_EQ(log.Sink().Lines().size(), 1u);
        EXPECT_EQ(log.Sink().Lines()[0].level, Engine::LogLevel::Error);
        EXPECT_NE(log.Texts()[0].find((folder / "settings.json").string()), std::string::npos) << log.Texts()[0];
        EXPECT_LT(log.Texts()[0].size(), 300u) << "the message holds the bad value whole";

        // Nothing was set since the load, so this flush succeeds without touching the file, and
        // its content can still be rescued.
        ASSERT_TRUE(store.Flush());
        EXPECT_EQ(folder.Read("settings.json"), content) << "flushed without a value written";

        store.SetInt("Scene", 4);
        ASSERT_TRUE(store.Flush());
        // The first real write keeps the old content under a second name, byte for byte, and then
        // the main file holds good JSON again.
        EXPECT_EQ(folder.Read("settings.json.damaged"), content);
        SettingsStore reloaded(folder / "settings.json");
        reloaded.Load();
        EXPECT_EQ(reloaded.GetInt("Scene"), 4);
        EXPECT_FALSE(reloaded.LoadedDamagedFile());
    }
}

TEST(SettingsStore, EveryOneOfManyKeysReadsBackInItsOrderAndARepeatedKeyTakesItsLastValue) {
    TempFolder folder;
    std::string text = "{";
    // Key i holds i - 20000, so key0 is -20000 and key39999 is 19999. key7 starts as -19993 and is
    // then overridden by the repeated entry at the end.
    for (int i = 0; i < 40000; ++i) text += "\"key" + std::to_string(i) + "\":" + std::to_string(i - 20000) + ",";
    text += "\"key7\":-1}";
    folder.Write("settings.json", text);
    SettingsStore store(folder / "settings.json");
    store.Load();
    ASSERT_FALSE(store.LoadedDamagedFile());
    EXPECT_EQ(store.GetInt("key0"), -20000);
    EXPECT_EQ(store.GetInt("key39999"), 19999);
    EXPECT_EQ(store.GetInt("key7"), -1);
    store.SetInt("Scene", 1);
    ASSERT_TRUE(store.Flush());
    std::string written = folder.Read("settings.json");
    EXPECT_TRUE(written.starts_with("{\n  \"key0\": -20000,\n  \"key1\": -19999,\n")) << written.substr(0, 80);
    // The repeated key7 does not move to the end: key39999 is still the last key from the file,
    // and the newly set Scene follows it.
    EXPECT_TRUE(written.ends_with("  \"key39999\": 19999,\n  \"Scene\": 1\n}\n"));
    EXPECT_NE(written.find("\"key7\": -1,"), std::string::npos);
}

TEST(SettingsStore, SomethingThatIsNotAFileIsTakenAsNoFileAndNeverWrittenThrough) {
    TempFolder folder;
    ASSERT_EQ(::mkfifo((folder / "settings.json").c_str(), 0600), 0); // opening it would block the start
    Engine::ScopedLogCapture log;
    SettingsStore store(folder / "settings.json");
    store.Load();
    EXPECT_FALSE(store.HasKey("Scene"));
    ASSERT_EQ(log.Texts().size(), 1u);
    EXPECT_NE(log.Texts()[0].find("is not a regular file"), std::string::npos) << log.Texts()[0];
    store.SetInt("Scene", 2);
    // The flush must put a regular file in the FIFO's place. Written into the FIFO, the value
    // could not be read back by the second store.
    ASSERT_TRUE(store.Flush());
    SettingsStore reloaded(folder / "settings.json");
    reloaded.Load();
    EXPECT_EQ(reloaded.GetInt("Scene"), 2);
}

TEST(SettingsStore, AStoreWithoutAFileLivesInMemory) {
    SettingsStore store;
    store.Load();
    store.SetInt("Scene", 5);
    // With no path there is nothing to write, and that counts as success, not as a failed flush.
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(store.GetInt("Scene"), 5);
}

TEST(SettingsStore, AFailedFlushKeepsTheValuesForTheNextOne) {
    TempFolder folder;
    std::filesystem::create_directory(folder / "settings.json.tmp"); // the write cannot begin
    SettingsStore store(folder / "settings.json");
    store.SetInt("Scene", 1);
    {
        // Takes in what the failed flush logs, so that it does not clutter the test's output.
        Engine::ScopedLogCapture log;
        EXPECT_FALSE(store.Flush());
    }
    std::filesystem::remove(folder / "settings.json.tmp");
    // No value is set between the two flushes. This one writes only if the store still counts the
    // value as unsaved after the failure.
    ASSERT_TRUE(store.Flush());
    SettingsStore reloaded(folder / "settings.json");
    reloaded.Load();
    EXPECT_EQ(reloaded.GetInt("Scene"), 1);
}

TEST(SettingsStore, ASwitchReadsOneAndZeroAndAnythingElseAsItsDefaultWithOneLogLine) {
    struct Case {
        // Empty means that the key is never set, which gives the fallback without a log line.
        std::optional<std::int32_t> stored;
        bool fallback;
        bool expected;
        bool logged;
    };
    const Case cases[] = {
        {std::nullopt, true, true, false},
        {std::nullopt, false, false, false},
        {1, false, true, false},
        {0, true, false, false},
        {7, true, true, true},
        {-1, false, false, true},
        {2147483647, true, true, true},
    };
    // In the rows for 1 and 0 the fallback is the opposite of the expected answer, so it cannot
    // pass for the stored value. A stored 7 with fallback true gives true and one log line.
    for (const Case& c : cases) {
        SettingsStore store;
        if (c.stored) store.SetInt("VibrationEnabled", *c.stored);
        // Starts after SetInt, so only what GetSwitch logs is counted.
        Engine::ScopedLogCapture log;
        // The -99 only labels a failure message for the rows without a stored value. It is not in
        // the table, so it cannot be mistaken for one.
        EXPECT_EQ(store.GetSwitch("VibrationEnabled", c.fallback), c.expected) << c.stored.value_or(-99);
        const auto lines = log.Texts();
        ASSERT_EQ(lines.size(), c.logged ? 1u : 0u) << c.stored.value_or(-99);
        if (c.logged) {
            EXPECT_NE(lines[0].find("VibrationEnabled holds " + std::to_string(*c.stored)), std::string::npos);
        }
    }
}
