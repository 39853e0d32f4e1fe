/*
 * Checks the table that holds the mercenaries' stat in force and whether they may carry chests:
 * which writes raise its event, which register it with the save manager, and which saved texts it
 * takes. The fixture adds a table with a default stat and three levels, then listens to it and
 * notes the table's state at the moment of each raise. That makes the order of registering and
 * raising visible, which the end state would not show. Restart moves to a new world, where the
 * table and its listener have to be made again.
 */
#include "game/mercenaries/MercenaryStatsTable.hpp"

#include "tests/game/mercenaries/MercenaryTestSupport.hpp"
#include "tests/game/persistence/PersistenceTestSupport.hpp"

#include <gtest/gtest.h>

#include <vector>

using Mercenary::MercenaryStatsTable;
using Stat = MercenaryStatsTable::Stat;

namespace {

// The same for every table the fixture makes, so the table of a restarted game carries the id of
// the one saved before.
const char* const kTableGuid = "55555555-5555-4555-8555-555555555555";

void ExpectStat(const Stat& actual, const Stat& expected) {
    EXPECT_FLOAT_EQ(actual.maxDistance, expected.maxDistance);
    EXPECT_FLOAT_EQ(actual.speed, expected.speed);
    EXPECT_FLOAT_EQ(actual.animationSpeed, expected.animationSpeed);
}

// The table in a small game with a save manager and a data folder.
struct MercenaryStatsTableFixture : PersistenceTest::SaveFixture {
    MercenaryStatsTable* table = nullptr;
    struct Raise {
        Stat inForce;
        bool canPickChest;
        bool registered; // whether the save manager held the table at that moment
    };
    std::vector<Raise> raised;

    MercenaryStatsTableFixture() { AddTable(); }
    void AddTable() {
        // Drops what was heard from an earlier world, so the counts after a Restart belong to the
        // new table alone.
        raised.clear();
        table = &MercenaryTest::AddStatsTable(*world, {1, 3.5f, 1}, {{1.2f, 4, 1.1f}, {1.4f, 5, 1.2f}, {1.6f, 6, 1.5f}},
                                              kTableGuid);
        table->StatChangedEvent.AddListener([this] {
            raised.push_back(
                {table->CurrentStat(), table->CanPickChest(), Game::SaveLoadSystem::detail::IsRegistered(*table)});
        });
    }
    void Restart() {
        NewWorld();
        AddTable();
    }
    bool Registered() const { return Game::SaveLoadSystem::detail::IsRegistered(*table); }
    // Calls an operation by its registered name, as scene data does. The argument goes through an
    // untyped pointer, so the compiler cannot check it: the caller has to pass the exact parameter
    // type, which is why the level is written as std::int32_t{1}.
    void Bind(const char* operation, auto argument) {
        const Engine::OperationInfo* info =
            MercenaryTest::Registry().Find<MercenaryStatsTable>()->FindOperation(operation);
        ASSERT_NE(info, nullptr) << operation;
        void* arguments[] = {&argument};
        info->call(*table, arguments);
    }
};

} // namespace

TEST_F(MercenaryStatsTableFixture, ANewGameHasTheDefaultLevelAndNoChestCarryingSilently) {
    ExpectStat(table->CurrentStat(), {1, 3.5f, 1});
    EXPECT_FALSE(table->CanPickChest());
    EXPECT_TRUE(raised.empty());
    Boot();
    EXPECT_FALSE(Registered());
}

TEST_F(MercenaryStatsTableFixture, SetStatOfTheThirdOfThreeLevelsRegistersThenRaisesOnce) {
    Boot();
    table->SetStat(2);
    ExpectStat(table->CurrentStat(), {1.6f, 6, 1.5f});
    ASSERT_EQ(raised.size(), 1u);
    ExpectStat(raised[0].inForce, {1.6f, 6, 1.5f});
    EXPECT_TRUE(raised[0].registered) << "the table registers before it raises";
}

TEST_F(MercenaryStatsTableFixture, SetStatPastTheLevelsChangesRaisesAndRegistersNothing) {
    Boot();
    // Three levels make 0 to 2 the valid range, so 3 is the first value past the end and -1 lies
    // just before the start.
    for (int cursor : {3, 4, 1000, -1}) {
        SCOPED_TRACE(cursor);
        table->SetStat(cursor);
        ExpectStat(table->CurrentStat(), {1, 3.5f, 1});
        EXPECT_TRUE(raised.empty());
        EXPECT_FALSE(Registered());
    }
}

TEST_F(MercenaryStatsTableFixture, WritingCanPickChestRegistersAndRaisesEvenWhenAlreadyTrue) {
    Boot();
    table->CanPickChest(true);
    table->CanPickChest(true);
    ASSERT_EQ(raised.size(), 2u);
    for (const Raise& raise : raised) {
        EXPECT_TRUE(raise.canPickChest);
        EXPECT_TRUE(raise.registered);
    }
}

TEST_F(MercenaryStatsTableFixture, WritingCurrentStatNeitherRaisesNorRegisters) {
    Boot();
    // Unlike SetStat, this setter changes the value and nothing else, so listeners do not hear of
    // it and it does not by itself get the table saved.
    table->CurrentStat({2, 7, 2});
    ExpectStat(table->CurrentStat(), {2, 7, 2});
    EXPECT_TRUE(raised.empty());
    EXPECT_FALSE(Registered());
}

TEST_F(MercenaryStatsTableFixture, SceneDataBindsSetStatWithTheLevelAndCanPickChestWithTrue) {
    Bind("SetStat", std::int32_t{1});
    ExpectStat(table->CurrentStat(), {1.4f, 5, 1.2f});
    Bind("CanPickChest", true);
    EXPECT_TRUE(table->CanPickChest());
    EXPECT_EQ(raised.size(), 2u);
}

TEST_F(MercenaryStatsTableFixture, TheSavedTextIsThePlainRecordInDeclarationOrder) {
    // These numbers are exact in binary, so they print in their short form and the whole text can
    // be compared.
    MercenaryTest::SetField(*table, "Stats", std::vector<Stat>{{1.5f, 3.5f, 1.25f}});
    table->SetStat(0);
    table->CanPickChest(true);
    EXPECT_EQ(table->SaveData(),
              R"({"canPickChest":true,"currentStat":{"maxDistance":1.5,"speed":3.5,"animationSpeed":1.25}})");
}

TEST_F(MercenaryStatsTableFixture, LoadDataRaisesWithTheLoadedValuesBeforeRegistering) {
    Boot();
    table->LoadData(R"({"canPickChest":true,"currentStat":{"maxDistance":2,"speed":7.5,"animationSpeed":0.5}})");
    ExpectStat(table->CurrentStat(), {2, 7.5f, 0.5f});
    ASSERT_EQ(raised.size(), 1u);
    ExpectStat(raised[0].inForce, {2, 7.5f, 0.5f});
    EXPECT_TRUE(raised[0].canPickChest);
    // The reverse of SetStat, which registers first. A listener that runs during a load finds the
    // new values in a table not yet registered.
    EXPECT_FALSE(raised[0].registered);
    EXPECT_TRUE(Registered());
}

TEST_F(MercenaryStatsTableFixture, TextThatIsNotTheRecordChangesNothing) {
    Boot();
    table->SetStat(1);
    raised.clear();
    // A number stands where a boolean belongs and the stat has no fields, so reading fails before
    // a value is taken over.
    EXPECT_THROW(table->LoadData(R"({"canPickChest":1,"currentStat":{}})"), Engine::RecordJsonError);
    ExpectStat(table->CurrentStat(), {1.4f, 5, 1.2f});
    EXPECT_FALSE(table->CanPickChest());
    EXPECT_TRUE(raised.empty());
}

TEST_F(MercenaryStatsTableFixture, ASavedLevelNoMercenaryCanWalkAtIsRefusedAndTheLevelInForceStays) {
    struct Case {
        const char* stat;
        bool refused;
    };
    const Case cases[] = {
        {R"({"maxDistance":1,"speed":0,"animationSpeed":1})", true}, // never moves again
        {R"({"maxDistance":1,"speed":-3,"animationSpeed":1})", true},
        {R"({"maxDistance":1,"speed":1e9,"animationSpeed":1})", true},
        {R"({"maxDistance":1,"speed":4,"animationSpeed":-0.5})", true},
        {R"({"maxDistance":1,"speed":0.01,"animationSpeed":0})", false},
    };
    // These records are well formed, so they are refused for their values and with a different
    // exception. The accepted case has to stay last: it leaves CanPickChest true, SetStat does not
    // undo that, and a refused case after it would fail its final check.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stat);
        table->SetStat(0);
        const std::string record = std::string(R"({"canPickChest":true,"currentStat":)") + c.stat + "}";
        if (c.refused) {
            EXPECT_THROW(table->LoadData(record), Game::SaveLoadSystem::InvalidRecordError);
            ExpectStat(table->CurrentStat(), {1.2f, 4, 1.1f});
            EXPECT_FALSE(table->CanPickChest()) << "nothing of a refused record is taken";
        } else {
            EXPECT_NO_THROW(table->LoadData(record));
        }
    }
}

TEST_F(MercenaryStatsTableFixture, BoughtLevelAndChestCarryingSurviveASaveAndARestart) {
    Boot();
    PauseAndResume();
    table->SetStat(2);
    table->CanPickChest(true);
    // This second pause is the one that saves the purchases, as they were made after the first.
    PauseAndResume();

    Restart();
    ExpectStat(table->CurrentStat(), {1, 3.5f, 1}); // before the boot: the defaults
    EXPECT_FALSE(table->CanPickChest());
    Boot();
    ExpectStat(table->CurrentStat(), {1.6f, 6, 1.5f});
    EXPECT_TRUE(table->CanPickChest());
    ASSERT_EQ(raised.size(), 1u) << "the listeners heard of the loaded values";
}
