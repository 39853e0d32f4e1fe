/*
 * Plays a small level with two priced gates, each guarded by a boss, and checks buying, restarting
 * and start-up order. The scene is JSON text in which gates, guards, cash and managers refer to
 * each other by name. A test launches it, sets the cash, sends an object into a gate's trigger and
 * reads the door, the balance, the controller's level or the analytics log. RestartWith pauses and
 * launches again, and the level is then worked out from the open gates and their dead guards.
 */
#include "game/trade/Gate.hpp"

#include "tests/game/GameDataFixture.hpp"

#include "game/combat/BossHealth.hpp"
#include "game/level/AppController.hpp"
#include "game/treasure/Cash.hpp"

#include "engine/scene/AssetStore.hpp"
#include "engine/ui/TextMesh.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using namespace GameTest;

namespace {

const char* const kCashGuid = "ca500000-0000-4000-8000-000000000001";

// Gate 1 stands at z 62 and gate 2 at 62 + 40 = 102. The number is also the last digit of the ID,
// so it must stay a single digit for the ID to keep its length. DoneEvent switches the Door child
// off, which is what DoorShut looks at.
std::string GateObject(int number, int price) {
    const std::string n = std::to_string(number);
    return R"({"name": "Gate)" + n + R"(", "transform": {"position": [0, 0, )" +
           std::to_string(62 + 40 * (number - 1)) +
           R"(]}, "components": [
        {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [6, 3, 2]}},
        {"type": "Gate", "fields": {"price": )" +
           std::to_string(price) + R"(, "text": "Gate)" + n + R"(/Label", "cash": "Cash", "gateGuard": "Boss)" + n +
           R"(",
          "ID": "9a7e0000-0000-4000-8000-00000000000)" +
           n + R"(",
          "DoneEvent": [{"target": "Gate)" +
           n + R"(/Door", "operation": "SetActive", "argument": false}]}}],
       "children": [{"name": "Label", "components": [{"type": "TextMesh"}]}, {"name": "Door"}]})";
}

// The name has to equal the gateGuard that GateObject writes for the same number, as "Boss1" for
// gate 1. Here too the number fills one digit of the ID.
std::string BossObject(int number) {
    const std::string n = std::to_string(number);
    return R"({"name": "Boss)" + n + R"(", "components": [{"type": "BossHealth", "fields": {
        "ID": "b0550000-0000-4000-8000-00000000000)" +
           n + R"("}}]})";
}

// The level manager and the analytics controller come first in the file, so
// only the execution order puts the gates' Start before theirs.
std::string GateScene() {
    // The spawn points are listed in level order: level 2 starts at Spawn2, z 66, just past gate 1
    // at 62, and level 3 at Spawn3, z 106, just past gate 2 at 102.
    return R"({"objects": [
      {"name": "SaveManager", "components": [{"type": "SaveManager"}]},
      {"name": "GameManager", "components": [{"type": "GameManager", "fields": {"cash": "Cash", "player": "Hero",
        "CameraTransform": "Camera", "spawnPoints": ["Spawn1", "Spawn2", "Spawn3"]}}]},
      {"name": "AppController", "components": [{"type": "AppController"}]},
      {"name": "Camera"},
      {"name": "Hero", "tag": "Player"},
      {"name": "Mercenary", "tag": "Mercenary"},
      {"name": "Spawn1", "transform": {"position": [0, 0, -7]}},
      {"name": "Spawn2", "transform": {"position": [0, 0, 66]}},
      {"name": "Spawn3", "transform": {"position": [0, 0, 106]}},
      )" + BossObject(1) +
           ", " + BossObject(2) + ", " + GateObject(1, 500) + ", " + GateObject(2, 2000) + "]}";
}

struct GateFixture : GameDataFixture {
    // The cash asset and the scene are written before a test launches the game. The balance starts
    // at 0, so a test has to set the amount before it can buy a gate.
    GateFixture() {
        data.Write("assets/Cash.json", std::string(R"({"type": "Cash", "fields": {"ID": ")") + kCashGuid +
                                           R"(", "_Data": {"amount": 0}}})");
        WriteScene(GateScene());
    }
    void Launch() {
        Start();
        Frames(2);
    }
    // This and the following accessors look their object up on each call instead of keeping a
    // reference, so they still work after a restart.
    Cash& TheCash() { return *world->System<Engine::AssetStore>().Find<Cash>("Cash"); }
    Gate& TheGate(int number) { return In<Gate>("Gate" + std::to_string(number)); }
    BossHealth& Boss(int number) { return In<BossHealth>("Boss" + std::to_string(number)); }
    AppController& Controller() { return *AppController::instance.Get(); }
    // An active door is a shut one, because the opening deactivates it.
    bool DoorShut(int number) { return Object("Gate" + std::to_string(number) + "/Door").ActiveSelf(); }
    // Calls the trigger handler directly, without physics. The hero does not move, so his position
    // after a restart comes from the spawn point and not from walking to the gate.
    void Enter(int number, const char* who = "Hero") { TheGate(number).OnTriggerEnter(Object(who)); }
    // "level_number" of the last "level_start" line in the analytics file.
    int LastLevelStart() {
        // Reads to the end and lets later lines overwrite earlier ones, so the newest start wins.
        // With no such line the result is 0, which is no level the tests expect.
        std::istringstream lines(saves.Read("analytics.jsonl"));
        int level = 0;
        for (std::string line; std::getline(lines, line);) {
            if (line.find("\"event\":\"level_start\"") == std::string::npos) continue;
            std::size_t at = line.find("\"level_number\":");
            // 15 is the length of the key with its quotes and colon; stoi then reads the digits
            // and stops at the first character that is not one.
            level = std::stoi(line.substr(at + 15));
        }
        return level;
    }
    // Buys gates 1..count, kills the guards wanted, and restarts after a pause.
    void RestartWith(int openGates, std::vector<bool> guardsDead) {
        // Enough for both gates, which cost 500 + 2000 together.
        TheCash().amount(100000);
        for (int gate = 1; gate <= openGates; ++gate) Enter(gate);
        // Entry i belongs to boss i + 1. Guards beyond the end of the list stay alive.
        for (std::size_t i = 0; i < guardsDead.size(); ++i)
            if (guardsDead[i]) Boss(static_cast<int>(i) + 1).alive(false);
        Pause();
        Launch();
    }
};

TEST_F(GateFixture, ThePriceShowsOnTheLabelAndAFreshGameIsAtLevelOne) {
    Launch();
    EXPECT_EQ(In<Engine::TextMesh>("Gate1/Label").GetText(), "500");
    EXPECT_EQ(In<Engine::TextMesh>("Gate2/Label").GetText(), "2000");
    EXPECT_TRUE(DoorShut(1));
    EXPECT_EQ(Controller().level, 1);
    EXPECT_EQ(LastLevelStart(), 1);
}

TEST_F(GateFixture, CashEqualToThePriceOpensTheGateAndOneLessDoesNot) {
    Launch();
    TheCash().amount(499);
    Enter(1);
    EXPECT_TRUE(DoorShut(1));
    EXPECT_EQ(TheCash().amount(), 499);
    EXPECT_EQ(Controller().level, 1);

    TheCash().amount(500);
    Enter(1);
    EXPECT_FALSE(DoorShut(1));
    EXPECT_EQ(TheCash().amount(), 0);
    EXPECT_EQ(Controller().level, 2) << "a gate bought in play counts at once, guard alive or not";
    EXPECT_EQ(TheGate(1).SaveData(), R"({"open":true})");
}

TEST_F(GateFixture, ASecondEntryChargesNothingAndDoesNotReplayTheOpening) {
    Launch();
    int raised = 0;
    TheGate(1).DoneEvent.AddListener([&] { ++raised; });
    // 1200 would pay for the gate twice, so the remaining 700 shows that the second entry was
    // turned away because the gate was open, not for lack of cash.
    TheCash().amount(1200);
    Enter(1);
    Enter(1);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(TheCash().amount(), 700);
    EXPECT_EQ(Controller().level, 2);
}

TEST_F(GateFixture, OnlyTheHeroOpensAGate) {
    Launch();
    // The cash covers the price of 500, which leaves the one who enters as the reason for the
    // refusal.
    TheCash().amount(1000);
    Enter(1, "Mercenary");
    EXPECT_TRUE(DoorShut(1));
    EXPECT_EQ(TheCash().amount(), 1000);
}

TEST_F(GateFixture, OpeningAGateResetsTheProgressAndAdvertCounters) {
    Launch();
    // Both counters start away from 0, otherwise the reset would not show.
    Controller().procent = 70;
    Controller().viewADSCount = 3;
    TheCash().amount(500);
    Enter(1);
    EXPECT_EQ(Controller().procent, 0);
    EXPECT_EQ(Controller().viewADSCount, 0);
}

TEST_F(GateFixture, ARestartWithGateOneOpenAndItsGuardDeadStartsAtLevelTwo) {
    Launch();
    RestartWith(1, {true});
    EXPECT_FALSE(DoorShut(1)) << "the opening is replayed before the first frame";
    EXPECT_EQ(Controller().level, 2);
    EXPECT_EQ(LastLevelStart(), 2) << "the gates start before the analytics controller";
    EXPECT_EQ(Object("Hero").GetTransform().Position(), Object("Spawn2").GetTransform().Position())
        << "the gates start before the level manager";
}

TEST_F(GateFixture, ARestartWithTheGuardAliveLooksOpenButStaysAtLevelOne) {
    Launch();
    // In play the purchase alone raises the level to 2. After a restart an open gate counts when
    // its guard is dead, so the level is back at 1 although the door stays open.
    RestartWith(1, {false});
    EXPECT_FALSE(DoorShut(1));
    EXPECT_EQ(Controller().level, 1);
    EXPECT_EQ(LastLevelStart(), 1);
    EXPECT_EQ(Object("Hero").GetTransform().Position(), Object("Spawn1").GetTransform().Position());
}

TEST_F(GateFixture, TwoOpenGatesWithDeadGuardsGiveLevelThree) {
    Launch();
    // Level 1 plus one for each open gate with a dead guard gives 3.
    RestartWith(2, {true, true});
    EXPECT_EQ(Controller().level, 3);
    EXPECT_EQ(LastLevelStart(), 3);
    EXPECT_EQ(Object("Hero").GetTransform().Position(), Object("Spawn3").GetTransform().Position());
}

TEST_F(GateFixture, TheGateStartsBeforeTheLevelManagerAndTheAnalyticsController) {
    const Engine::TypeRegistry& types = Registry();
    // A lower execution order starts earlier, so the gates have set the level by the time the
    // other two read it.
    EXPECT_LT(types.Find("Gate")->ExecutionOrder(), types.Find("GameManager")->ExecutionOrder());
    EXPECT_LT(types.Find("Gate")->ExecutionOrder(), types.Find("AppController")->ExecutionOrder());
    // A gate built by hand, not through the registry, must report the same order as its registered
    // type.
    Gate gate;
    EXPECT_EQ(gate.ExecutionOrder(), types.Find("Gate")->ExecutionOrder());
}

} // namespace
