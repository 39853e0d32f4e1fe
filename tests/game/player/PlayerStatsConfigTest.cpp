/*
 * Checks how a stats table chooses the row in force, announces it, saves it and takes it back. The
 * fixture puts a table with a default row and three upgrade rows into the world's asset store and
 * listens to its change event, noting the row in force and the registration state at that moment.
 * Some tests call SetStat and LoadData directly; others go through whole cycles in which a pause
 * writes the save file and a rebuilt world reads it during Boot. Two orders run through them: the
 * event comes before the registration, and a table reaches the save file only once it is
 * registered.
 */
#include "game/player/PlayerStatsConfig.hpp"

#include "tests/game/persistence/PersistenceTestSupport.hpp"
#include "tests/game/player/PlayerTestSupport.hpp"

#include <gtest/gtest.h>

#include <vector>

using Game::SaveLoadSystem::SaveManager;
using Player::PlayerStatsConfig;
using Stat = PlayerStatsConfig::Stat;

namespace {

// The table gets the same id after each restart, and the id is written to the save file next to
// the row.
const char* const kStatsGuid = "44444444-4444-4444-8444-444444444444";

void ExpectStat(const Stat& actual, const Stat& expected) {
    EXPECT_FLOAT_EQ(actual.speed, expected.speed);
    EXPECT_FLOAT_EQ(actual.animationSpeed, expected.animationSpeed);
}

// The stats table in a small game with a save manager and a data folder.
struct PlayerStatsConfigFixture : PersistenceTest::SaveFixture {
    // Owned by the asset store of the current world, so it must be set again whenever the world is
    // replaced.
    PlayerStatsConfig* stats = nullptr;
    struct Raise {
        Stat inForce;
        bool registered; // whether the save manager held the table at that moment
    };
    // One entry for each event, in order, since the table was last added.
    std::vector<Raise> raised;

    PlayerStatsConfigFixture() { AddTable(); }
    // Valid row indices are 0 to 2, and the default row {3, 1} equals none of them, so a
    // comparison shows which one is in force. The listener is attached once the table is in the
    // store, so raised covers what happens from then on.
    void AddTable() {
        raised.clear();
        stats = &PlayerTest::AddStats(*world, {3, 1}, {{4, 1.1f}, {5, 1.2f}, {6, 1.5f}}, kStatsGuid);
        stats->StatChangedEvent.AddListener([this] {
            raised.push_back({stats->CurrentStat(), Game::SaveLoadSystem::detail::IsRegistered(*stats)});
        });
    }
    // A new process with the same data folder.
    void Restart() {
        // The new world has neither the table nor its listener, so both are made again. This also
        // empties raised, which afterwards holds only events of the new process.
        NewWorld();
        AddTable();
    }
    bool Registered() const { return Game::SaveLoadSystem::detail::IsRegistered(*stats); }
};

} // namespace

TEST_F(PlayerStatsConfigFixture, LoadingTheAssetPutsTheDefaultRowInForceSilently) {
    ExpectStat(stats->CurrentStat(), {3, 1});
    EXPECT_TRUE(raised.empty());
    Boot();
    EXPECT_FALSE(Registered());
}

TEST_F(PlayerStatsConfigFixture, SetStatInsideTheListRaisesWithTheNewRowThenRegisters) {
    Boot();
    stats->SetStat(2);
    ExpectStat(stats->CurrentStat(), {6, 1.5f});
    ASSERT_EQ(raised.size(), 1u);
    ExpectStat(raised[0].inForce, {6, 1.5f});
    EXPECT_FALSE(raised[0].registered) << "the event comes before the registration";
    EXPECT_TRUE(Registered());
}

TEST_F(PlayerStatsConfigFixture, SetStatOfTheRowAlreadyInForceStillRaisesAndRegisters) {
    Boot();
    // Choosing the same row twice is not skipped: two calls give two events.
    stats->SetStat(0);
    stats->SetStat(0);
    EXPECT_EQ(raised.size(), 2u);
    EXPECT_TRUE(Registered());
}

TEST_F(PlayerStatsConfigFixture, SetStatOutsideTheListChangesRaisesAndRegistersNothing) {
    Boot();
    // With three rows, 3 is the first index past the end; 4 and 1000 lie further out and -1 lies
    // below the start.
    for (int cursor : {3, 4, 1000, -1}) {
        SCOPED_TRACE(cursor);
        stats->SetStat(cursor);
        ExpectStat(stats->CurrentStat(), {3, 1});
        EXPECT_TRUE(raised.empty());
        EXPECT_FALSE(Registered());
    }
}

TEST_F(PlayerStatsConfigFixture, SceneDataCanBindSetStatWithTheRowIndex) {
    const Engine::OperationInfo* setStat = PlayerTest::Registry().Find<PlayerStatsConfig>()->FindOperation("SetStat");
    ASSERT_NE(setStat, nullptr);
    // The call takes untyped pointers, so the variable behind each must have the type the
    // operation expects.
    std::int32_t row = 1;
    void* arguments[] = {&row};
    setStat->call(*stats, arguments);
    ExpectStat(stats->CurrentStat(), {5, 1.2f});
}

TEST_F(PlayerStatsConfigFixture, TheSavedTextHoldsTheRowInForce) {
    // The list is replaced by a single row, so index 0 now means {5, 1.2}. The saved text holds
    // that row's values and not its index.
    PlayerTest::SetField(*stats, "Stats", std::vector<Stat>{{5, 1.2f}});
    stats->SetStat(0);
    EXPECT_EQ(stats->SaveData(), R"({"currentStat":{"speed":5,"animationSpeed":1.2}})");
}

TEST_F(PlayerStatsConfigFixture, LoadDataRaisesWithTheLoadedRowBeforeRegistering) {
    Boot();
    // These values match no row of the table: a loaded record brings its own numbers and is not
    // looked up in the list.
    stats->LoadData(R"({"currentStat":{"speed":7.5,"animationSpeed":0.25}})");
    ExpectStat(stats->CurrentStat(), {7.5f, 0.25f});
    ASSERT_EQ(raised.size(), 1u);
    ExpectStat(raised[0].inForce, {7.5f, 0.25f});
    EXPECT_FALSE(raised[0].registered);
    EXPECT_TRUE(Registered());
}

TEST_F(PlayerStatsConfigFixture, TextThatIsNotTheRecordChangesNothing) {
    Boot();
    stats->SetStat(1);
    // SetStat has just raised an event of its own; clearing it leaves only what the failed load
    // might add.
    raised.clear();
    EXPECT_THROW(stats->LoadData(R"({"currentStat":{"speed":"fast"}})"), Engine::RecordJsonError);
    ExpectStat(stats->CurrentStat(), {5, 1.2f});
    EXPECT_TRUE(raised.empty());
}

TEST_F(PlayerStatsConfigFixture, ASavedRowTheHeroCannotWalkAtIsRefusedAndTheRowInForceStays) {
    struct Case {
        const char* record;
        bool refused;
    };
    // The cases close in on the limits: speed 0 is refused and 0.01 accepted, 100 accepted and
    // 100.5 refused. For the animation speed -1 is refused, while 0 and 20 pass.
    const Case cases[] = {
        {R"({"currentStat":{"speed":0,"animationSpeed":1}})", true}, // never moves again
        {R"({"currentStat":{"speed":-2,"animationSpeed":1}})", true},
        {R"({"currentStat":{"speed":100.5,"animationSpeed":1}})", true},
        {R"({"currentStat":{"speed":5,"animationSpeed":-1}})", true},
        {R"({"currentStat":{"speed":0.01,"animationSpeed":0}})", false},
        {R"({"currentStat":{"speed":100,"animationSpeed":20}})", false},
    };
    Boot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        // Each case starts again from row 1, because an accepted record replaces the row in force.
        stats->SetStat(1);
        if (c.refused) {
            EXPECT_THROW(stats->LoadData(c.record), Game::SaveLoadSystem::InvalidRecordError);
            ExpectStat(stats->CurrentStat(), {5, 1.2f});
        } else {
            EXPECT_NO_THROW(stats->LoadData(c.record));
        }
    }
}

TEST_F(PlayerStatsConfigFixture, AFreshGameWritesNothingForTheTableUntilTheFirstUpgrade) {
    Boot();
    PauseAndResume(); // the first notification only starts the running state; the second saves
    // The length is passed because the text contains zero bytes; without it the string would end
    // at the first of them.
    EXPECT_EQ(SaveFile(), std::string("\x02\x00\x00\x00[]", 6));
    stats->SetStat(1);
    PauseAndResume();
    EXPECT_NE(SaveFile().find(R"({"currentStat":{"speed":5,"animationSpeed":1.2}})"), std::string::npos);
    EXPECT_NE(SaveFile().find(kStatsGuid), std::string::npos);
}

TEST_F(PlayerStatsConfigFixture, TheRowInForceSurvivesASaveAndARestart) {
    Boot();
    PauseAndResume();
    stats->SetStat(2);
    PauseAndResume();

    Restart();
    ExpectStat(stats->CurrentStat(), {3, 1}); // before the boot: the default row
    Boot();
    EXPECT_TRUE(Logged("LOAD SAVE FILE"));
    ExpectStat(stats->CurrentStat(), {6, 1.5f});
    ASSERT_EQ(raised.size(), 1u) << "the listeners heard of the loaded row";
    ExpectStat(raised[0].inForce, {6, 1.5f});

    // Loaded, hence registered: the next save writes it again without an upgrade.
    PauseAndResume();
    Restart();
    Boot();
    // Had loading not registered the table, the save before this restart would have left it out
    // and the default {3, 1} would be in force here.
    ExpectStat(stats->CurrentStat(), {6, 1.5f});
}
