/*
 * Pins the bytes of the save file and what a load does with good, damaged and unreadable ones. The
 * format runs through the tests: four bytes of header length, low byte first, then a JSON array of
 * entries, then the records joined without separators. Using a saveable registers it,
 * SerializeData writes the registry in its order, and a boot or Initialize hands the records back
 * by GUID. The tests share the temporary folder, the world and the static flags of SaveManager
 * through the fixture, so a second run inside one test begins with NewWorld.
 */
#include "game/persistence/SaveManager.hpp"

#include "tests/game/persistence/PersistenceTestSupport.hpp"

#include <fstream>
#include <sys/stat.h>

using namespace PersistenceTest;

namespace {
const char* const kGateGuid = "33333333-3333-4333-8333-333333333333";
const char* const kOtherGateGuid = "55555555-5555-4555-8555-555555555555";
// Belongs to no object in the layout: it serves as a record without an owner and as the
// replacement identity in the regeneration test.
const char* const kGoneGuid = "66666666-6666-4666-8666-666666666666";

struct SaveFileFixture : SaveFixture {
    SaveFileFixture() {
        layouts[0] = {
            {"Camp/Gate", "gate", kGateGuid}, {"Camp/Second", "gate", kOtherGateGuid}, {"Camp/NoIdentity", "gate", ""}};
    }
    // Booted and running with nothing loaded and nothing registered, whatever
    // the folder holds (without the start hook the boot loads nothing).
    void Running() {
        Boot(0, /*startHook=*/false);
        // A start without the hook otherwise reaches the running state at its first pause
        // notification, so setting the flag here spares the tests a frame and the save logic that
        // goes with it.
        SaveManager::isGameRunning = true;
    }
    TestGate& Gate() { return In<TestGate>("Camp/Gate"); }
    TestGate& Second() { return In<TestGate>("Camp/Second"); }
};

// Cuts out the header text by rebuilding its length from the first four bytes, low byte first: 02
// 00 00 00 gives 2 and returns "[]". The casts through uint8_t keep a byte of 0x80 or more from
// being sign-extended into the higher bits. The file must hold at least four bytes, which the
// callers ensure by saving first.
std::string Header0(const std::string& file) {
    std::uint32_t h = 0;
    for (int i = 0; i < 4; ++i) h |= std::uint32_t(std::uint8_t(file[std::size_t(i)])) << (8 * i);
    return file.substr(4, h);
}
} // namespace

TEST_F(SaveFileFixture, AnEmptyRegistryGivesTheSixByteFile) {
    Running();
    Manager().SerializeData();
    EXPECT_EQ(SaveFile(), std::string("\x02\x00\x00\x00[]", 6));
}

TEST_F(SaveFileFixture, OneRecordStandsAtPositionZeroWithItsLength) {
    Running();
    Cash().amount(250);
    Manager().SerializeData();
    const std::string header = "[" + Entry(kCashGuid, 0, 14) + "]";
    EXPECT_EQ(SaveFile(), SaveBytes(header, R"({"amount":250})"));
    // Byte 0 alone equals the length only while the header is shorter than 256 bytes, which holds
    // for a single entry.
    EXPECT_EQ(std::uint8_t(SaveFile()[0]), header.size());
}

// Positions count from the start of the body, so the second record stands at 0 + 14 = 14. The cash
// record carries 251, not 250: the place comes from the first registration, the value from the
// moment of saving.
TEST_F(SaveFileFixture, RecordsFollowEachOtherInTheOrderOfFirstRegistration) {
    Running();
    Cash().amount(250);
    Gate().open(true);
    Cash().amount(251); // again: keeps its first place
    Manager().SerializeData();
    EXPECT_EQ(SaveFile(), SaveBytes("[" + Entry(kCashGuid, 0, 14) + "," + Entry(kGateGuid, 14, 13) + "]",
                                    R"({"amount":251}{"open":true})"));
}

// The registry keeps the GUID next to the object and does not read it again. The length of 14
// belongs to {"open":false}, so the record is current although the identity is the earlier one,
// and the count of 1 shows that the new GUID did not add a second entry.
TEST_F(SaveFileFixture, AnObjectIsSavedUnderTheGuidItHadWhenItFirstRegistered) {
    Running();
    Gate().open(true);
    Gate().RegenerateGUID(G(kGoneGuid));
    Gate().open(false);
    ASSERT_EQ(Manager().Registry().Count(), 1u);
    Manager().SerializeData();
    EXPECT_EQ(Header0(SaveFile()), "[" + Entry(kGateGuid, 0, 14) + "]");
}

TEST_F(SaveFileFixture, ObjectsWithoutIdentityAreNeverSaved) {
    Running();
    In<TestGate>("Camp/NoIdentity").open(true);
    Manager().SerializeData();
    EXPECT_EQ(SaveFile(), std::string("\x02\x00\x00\x00[]", 6));
}

TEST_F(SaveFileFixture, WhatIsSavedLoadsBackIntoTheSameObjectsInTheNextRun) {
    Running();
    Cash().amount(-17);
    Gate().open(true);
    Table().LoadData(R"({"canPickChest":true,"currentStat":{"maxDistance":1.5,"speed":3.3333333}})");
    // Taken from the object and not from the literal above, so the comparison does not depend on
    // how the float 3.3333333 is printed.
    const std::string tableRecord = Table().SaveData();
    Manager().SerializeData();
    const std::string written = SaveFile();

    NewWorld();
    // A stored scene equal to the booted one makes Boot load the file at once, without a scene
    // jump.
    App().Settings().SetInt("Scene", 0);
    Boot();
    EXPECT_TRUE(Logged("LOAD SAVE FILE"));
    EXPECT_EQ(Cash().amount(), -17);
    EXPECT_EQ(Gate().open(), true);
    // Read through SaveData because reading open() would register the second gate and add a fourth
    // record to the save compared below.
    EXPECT_EQ(Second().SaveData(), R"({"open":false})") << "not in the file: scene-data values";
    EXPECT_EQ(Table().SaveData(), tableRecord);
    ASSERT_EQ(Table().statChanges.size(), 1u);
    // Loaded objects are registered by the load and written again at the next save, in the file's order.
    Manager().SerializeData();
    EXPECT_EQ(SaveFile(), written);
}

// The file lists the gate before the cash, while this run touches the cash first. Loading goes
// through the file in its order but leaves an existing registration where it is, so the registry
// ends as cash, gate.
TEST_F(SaveFileFixture, AnObjectRegisteredBeforeALoadKeepsItsFirstPlace) {
    Running();
    Gate().open(true);
    Cash().amount(3);
    Manager().SerializeData();

    NewWorld();
    Running();
    Cash().amount(); // registers first in this run
    Manager().Initialize();
    EXPECT_EQ(Cash().amount(), 3);
    ASSERT_EQ(Manager().Registry().Count(), 2u);
    // The registry holds ISaveable pointers, so the objects are converted to that base before the
    // addresses are compared.
    EXPECT_EQ(Manager().Registry().Entries()[0].object, static_cast<ISaveable*>(&Cash()));
    EXPECT_EQ(Manager().Registry().Entries()[1].object, static_cast<ISaveable*>(&Gate()));
}

// The skipped record is 13 bytes long, so the cash is read from position 13 and written back at 0.
// Positions are worked out anew at each save, and a record without an object does not reach the
// registry.
TEST_F(SaveFileFixture, RecordsOfObjectsThatAreNotHereAreSkippedAndNotCarriedOver) {
    const std::string gone = R"({"open":true})", cash = R"({"amount":9})";
    WriteSaveFile(SaveBytes("[" + Entry(kGoneGuid, 0, 13) + "," + Entry(kCashGuid, 13, 12) + "]", gone + cash));
    Running();
    Manager().Initialize();
    EXPECT_EQ(Cash().amount(), 9);
    Manager().SerializeData();
    EXPECT_EQ(SaveFile(), SaveBytes("[" + Entry(kCashGuid, 0, 12) + "]", cash));
}

// The registry entry outlives its object and keeps the last record, so leaving a scene does not
// lose what was changed there. The cash is an asset and is unaffected by the scene change.
TEST_F(SaveFileFixture, ADestroyedObjectIsStillWrittenWithItsLastRecord) {
    Running();
    Gate().open(true);
    Cash().amount(1);
    ASSERT_EQ(Scenes().LoadScene(1), ""); // the camp and its gate are gone
    Frames(1);
    Manager().SerializeData();
    EXPECT_EQ(SaveFile(), SaveBytes("[" + Entry(kGateGuid, 0, 13) + "," + Entry(kCashGuid, 13, 12) + "]",
                                    R"({"open":true}{"amount":1})"));
    ASSERT_EQ(Scenes().LoadScene(0), ""); // a new gate at the same place is another object
    Gate().open(false);
    // Registration goes by object and not by GUID: the destroyed gate, the cash and the new gate
    // make three entries, two of them under the same GUID.
    EXPECT_EQ(Manager().Registry().Count(), 3u);
}

TEST_F(SaveFileFixture, TwoLiveObjectsWithOneGuidGetTheRecordIntoTheFirstOnly) {
    // Must come before Running, because the boot builds the scene from this layout.
    layouts[0].push_back({"Camp/Copy", "gate", kGateGuid});
    WriteSaveFile(SaveBytes("[" + Entry(kGateGuid, 0, 13) + "]", R"({"open":true})"));
    Running();
    Manager().Initialize();
    EXPECT_TRUE(LoggedErrorContaining("TWO OBJECTS HAVE THE GUID " + std::string(kGateGuid) +
                                      ": \"Gate\" and \"Copy\"; its record is loaded into \"Gate\" only"));
    EXPECT_EQ(Gate().open(), true);
    EXPECT_EQ(In<TestGate>("Camp/Copy").open(), false);
}

// The expected order is the assets, then the scene's objects in the order of the layout. Gate,
// Example and B are the last parts of their paths, and Example is listed although it is inactive.
TEST_F(SaveFileFixture, AllSaveablesAreTheAssetsThenTheActiveScenesComponentsInactiveOnesIncluded) {
    layouts[0] = {{"A/Gate", "gate", kGateGuid}, {"A/Off/Example", "example", "", false}, {"B", "gate", ""}};
    Running();
    // Lives in the persistent scene, not the active one, and must therefore be missing from the
    // list.
    world->CreateGameObject("Elsewhere", &world->PersistentScene()).AddComponent<TestGate>();
    std::vector<std::string> names;
    for (ISaveable* saveable : Manager().SelectAllSaveables()) names.push_back(saveable->name());
    EXPECT_EQ(names, (std::vector<std::string>{"Cash", "Table", "Gate", "Example", "B"}));
}

// ------------------------------------------------------------ damaged files

namespace {
// One way to break a file, with the outcome expected of it. Loading stops at the fault, so records
// handed out earlier keep their effect.
struct DamageCase {
    const char* what;
    std::string file;
    bool cashLoaded; // the first record (the cash, 250) was handed out before the fault
    // A fragment of the logged error that tells which check refused the file, so a case cannot
    // pass by failing for another reason.
    const char* mentions;
};

// Faults in the header stop the load before a record is handed out; faults in the second entry
// leave the cash loaded. The replaced bytes hit the length prefix: byte 0 set to 0xff makes its
// low byte 255, more than the bytes that follow, and byte 3 set to 0x80 sets the sign bit. In the
// deeply nested record, 10 bytes of {"amount":, 200000 brackets and the closing brace give the
// length 200011, so the entry itself fits and the parser is what must refuse it.
std::vector<DamageCase> DamageCases() {
    const std::string cash = R"({"amount":250})", gate = R"({"open":true})";
    const std::string both = "[" + Entry(kCashGuid, 0, 14) + "," + Entry(kGateGuid, 14, 13) + "]";
    return {
        {"an empty file", "", false, "0 bytes, too short"},
        {"a file shorter than the header length", std::string("\x02\x00\x00", 3), false, "3 bytes, too short"},
        {"a header length past the end", SaveBytes(both, cash + gate).replace(0, 1, "\xff"), false,
         "reaches past the end of the file"},
        {"a negative header length", SaveBytes(both, cash + gate).replace(3, 1, "\x80"), false, "is negative"},
        {"a header that is not a JSON array", SaveBytes("{}", cash), false, "not a JSON array"},
        {"a header that is not JSON", SaveBytes("[{\"ID\":", cash), false, "not a JSON array"},
        {"a header entry with a bad GUID", SaveBytes("[" + Entry("Gate-1", 0, 14) + "]", cash), false,
         "not a JSON array"},
        {"a header entry without its length",
         SaveBytes(R"([{"ID":")" + std::string(kCashGuid) + R"(","position":0}])", cash), false, "not a JSON array"},
        {"an entry past the end of the body",
         SaveBytes("[" + Entry(kCashGuid, 0, 14) + "," + Entry(kGateGuid, 14, 14) + "]", cash + gate), true,
         "reaches past the end of the body"},
        {"an entry with a negative position",
         SaveBytes("[" + Entry(kCashGuid, 0, 14) + "," + Entry(kGateGuid, -1, 13) + "]", cash + gate), true,
         "reaches past the end of the body"},
        {"a record that does not parse",
         SaveBytes("[" + Entry(kCashGuid, 0, 14) + "," + Entry(kGateGuid, 14, 13) + "]", cash + R"({"open":yes!})"),
         true, "is not a valid record"},
        {"a record of another class", SaveBytes("[" + Entry(kCashGuid, 0, 13) + "]", gate), false,
         "is not a valid record"},
        {"a header nested far past the stack", SaveBytes(std::string(100000, '[') + std::string(100000, ']'), cash),
         false, "not a JSON array"},
        {"a record nested far past the stack",
         SaveBytes("[" + Entry(kCashGuid, 0, 200011) + "]",
                   R"({"amount":)" + std::string(100000, '[') + std::string(100000, ']') + "}"),
         false, "is not a valid record"},
    };
}
} // namespace

TEST_F(SaveFileFixture, ADamagedFileIsLoggedTheGameGoesOnAndTheNextSaveReplacesIt) {
    for (const DamageCase& c : DamageCases()) {
        SCOPED_TRACE(c.what);
        NewWorld();
        // Without this, messages of the previous case could satisfy the checks of this one.
        log.Sink().Clear();
        WriteSaveFile(c.file);
        App().Settings().SetInt("Scene", 0);
        Boot();
        EXPECT_TRUE(LoggedErrorContaining("DAMAGED SAVE FILE " + (folder / "save.data").string() + ": "));
        EXPECT_TRUE(LoggedErrorContaining(c.mentions));
        EXPECT_TRUE(SaveManager::isGameRunning);
        EXPECT_EQ(Cash().amount(), c.cashLoaded ? 250 : 0);
        EXPECT_EQ(Gate().open(), false) << "nothing at or after the fault is loaded";
        Frames(2);

        App().SetPaused(true); // the registry: the cash (read above), then both gates (read before their first frame)
        EXPECT_EQ(folder.Read("save.data.damaged"), c.file) << "the damaged file is kept beside";
        const std::string cash = c.cashLoaded ? R"({"amount":250})" : R"({"amount":0})";
        // The gates' positions follow from the cash record: {"amount":250} puts them at 14 and 28,
        // {"amount":0} at 12 and 26.
        const int n = static_cast<int>(cash.size());
        EXPECT_EQ(SaveFile(), SaveBytes("[" + Entry(kCashGuid, 0, n) + "," + Entry(kGateGuid, n, 14) + "," +
                                            Entry(kOtherGateGuid, n + 14, 14) + "]",
                                        cash + R"({"open":false}{"open":false})"));
        // The next case reads a file of the same name and must not find this one's copy.
        std::filesystem::remove(folder / "save.data.damaged");
    }
}

// Unreadable and damaged are kept apart: the file gets another suffix and another message, and the
// game still starts and saves under the usual name.
TEST_F(SaveFileFixture, AFileThatCannotBeReadIsNotDamageAndIsMovedAsideBeforeTheNextSave) {
    // Larger than a read may take: its bytes may be a good save, and must survive.
    const auto size = std::uintmax_t(3) << 30;
    { std::ofstream(folder / "save.data") << "x"; }
    std::filesystem::resize_file(folder / "save.data", size); // sparse: no disk used
    App().Settings().SetInt("Scene", 0);
    Boot();
    EXPECT_TRUE(LoggedErrorContaining("UNREADABLE SAVE FILE: file " + (folder / "save.data").string()));
    EXPECT_FALSE(LoggedErrorContaining("DAMAGED"));
    EXPECT_TRUE(SaveManager::isGameRunning);
    Frames(2);
    App().SetPaused(true);
    EXPECT_EQ(std::filesystem::file_size(folder / "save.data.unreadable"), size) << "moved aside, not copied";
    // The cash is missing because nothing here read or wrote it, while the gates register by
    // themselves as they start.
    EXPECT_EQ(Header0(SaveFile()), "[" + Entry(kGateGuid, 0, 14) + "," + Entry(kOtherGateGuid, 14, 14) + "]");
}

TEST_F(SaveFileFixture, SomethingThatIsNotAFileUnderTheSaveFilesNameIsTakenAsNoSaveFile) {
    ASSERT_EQ(::mkfifo((folder / "save.data").c_str(), 0600), 0); // opening it would block the start
    App().Settings().SetInt("Scene", 0);
    Boot();
    EXPECT_TRUE(LoggedErrorContaining("is not a regular file"));
    EXPECT_TRUE(SaveManager::isGameRunning);
    Frames(2);
    App().SetPaused(true);
    // By now a regular file stands under the name, since a FIFO would have no stored bytes to read
    // back.
    EXPECT_EQ(Header0(SaveFile()), "[" + Entry(kGateGuid, 0, 14) + "," + Entry(kOtherGateGuid, 14, 14) + "]");
}

// Needs no world or manager, as both calls are static. Decoding and then encoding must give the
// same bytes, which ties the two directions of the format together.
TEST(SaveManagerFormat, DeserializingGivesTheEntriesAndTheBody) {
    std::string bytes = SaveBytes("[" + Entry(kCashGuid, 0, 14) + "]", R"({"amount":250})");
    auto [headers, body] = SaveManager::DeserializeData({bytes.begin(), bytes.end()});
    ASSERT_EQ(headers.size(), 1u);
    EXPECT_EQ(headers[0], SaveManager::Header(G(kCashGuid), 0, 14));
    EXPECT_EQ(body, R"({"amount":250})");
    std::vector<std::uint8_t> encoded = SaveManager::EncodeSaveFile(headers, body);
    EXPECT_EQ(std::string(encoded.begin(), encoded.end()), bytes);
}
