/*
 * Takes a gold mine from its sale to its payouts. The hero's entry buys a mine if the cash covers
 * the price; after a start delay of a second the stock grows by at most one unit a frame up to the
 * capacity, with label and heap stages following it. Entering a running mine pays the stock into
 * the cash and sends coins from the manager's pool. Most tests make one unit a frame, so Produce
 * counts units and frames alike, and tests that need no purchase load a saved record before the
 * first frame.
 */
#include "game/treasure/GeneratorGold.hpp"

#include "tests/game/trade/TradeTestSupport.hpp"

#include "game/treasure/CoinFlight.hpp"
#include "game/treasure/CoinsManager.hpp"

#include "engine/scene/SceneLoader.hpp"
#include "engine/ui/TextMesh.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

using ::testing::ElementsAre;
using namespace TradeTest;

namespace {

constexpr float kFrame = 0.02f;

struct MineOptions {
    float secondsPerUnit = kFrame; // one unit a frame
    int maxGold = 100;
    int price = 300;
    int stages = 5;
    // Null leaves the mine for sale; a record is loaded before its first frame.
    const char* saved = nullptr;
};

// A mine with its label, miner and heap stages, a hero, and a coin manager
// with a pool of 20 coins.
struct MineFixture : TradeWorld {
    GeneratorGold* mine = nullptr;
    Engine::TextMesh* label = nullptr;
    Engine::GameObject* miner = nullptr;
    std::vector<Engine::GameObject*> heap;
    Engine::GameObject* hero = nullptr;
    CoinsManager* coins = nullptr;
    int labelRefreshes = 0;

    MineFixture() {
        world.System<Engine::SceneLoader>().Configure(GameTest::Registry(), {});
        hero = &world.CreateGameObject("Hero");
        hero->SetTag("Player");
        MakeCoins();
    }
    // The coin manager is reached through a static instance, so it must be cleared before the next
    // test builds its own.
    ~MineFixture() override { CoinsManager::instance.Reset(); }

    void MakeCoins() {
        Engine::GameObject& coinTemplate = world.CreateGameObject("Coin");
        auto& flight = coinTemplate.AddComponent<CoinFlight>();
        coinTemplate.SetActive(false);
        Engine::World::ConstructionScope scope(world);
        Engine::GameObject& object = world.CreateGameObject("Coins");
        object.GetTransform().SetPosition({0, 50, 0}); // far away: the coins stay in the air for a while
        coins = &object.AddComponent<CoinsManager>();
        SetField(*coins, "coinPrefab", Engine::Ref<CoinFlight>(&flight));
        SetField(*coins, "count", std::int32_t{20});
        coins->point = &object;
    }

    GeneratorGold& MakeMine(MineOptions options = {}) {
        Engine::World::ConstructionScope scope(world);
        Engine::GameObject& object = world.CreateGameObject("Mine");
        label = &world.CreateGameObject("Label", object.GetTransform()).AddComponent<Engine::TextMesh>();
        miner = &world.CreateGameObject("Miner", object.GetTransform());
        // Starts hidden, so a visible miner proves that the mine counts as bought.
        miner->SetActive(false);
        std::vector<Engine::Ref<Engine::GameObject>> refs;
        for (int i = 0; i < options.stages; ++i) {
            // The stages are created active; a heap of zero in the tests is therefore the mine's
            // own doing.
            heap.push_back(&world.CreateGameObject("Heap" + std::to_string(i), object.GetTransform()));
            refs.emplace_back(heap.back());
        }
        mine = &object.AddComponent<GeneratorGold>();
        SetField(*mine, "timeToGeneration", options.secondsPerUnit);
        SetField(*mine, "maxGold", std::int32_t{options.maxGold});
        SetField(*mine, "price", std::int32_t{options.price});
        SetField(*mine, "cash", Engine::Ref<Cash>(&cash));
        SetField(*mine, "text", Engine::Ref<Engine::TextMesh>(label));
        SetField(*mine, "miner", Engine::Ref<Engine::GameObject>(miner));
        SetField(*mine, "StepsVisuals", refs);
        // Added before the record is loaded, so refreshes caused by loading are counted too.
        mine->GoldAddedEvent.AddListener([this] { ++labelRefreshes; });
        if (options.saved) mine->LoadData(options.saved);
        return *mine;
    }
    void Enter() { mine->OnTriggerEnter(*hero); }
    // A mine bought and past its start delay.
    void Bought(MineOptions options = {}) {
        options.saved = R"({"active":true})";
        MakeMine(options);
        // This first frame already makes a unit at the default rate, so a test that wants a stock
        // of 37 produces only 36 more.
        Frame();
    }
    void Produce(int units) {
        for (int i = 0; i < units; ++i) Frame();
    }
    // Counts the pool's active coins, including any still in the air from an earlier payout.
    int Flying() const {
        int flying = 0;
        for (auto& coin : coins->Coins()) flying += coin->GetGameObject().ActiveSelf() ? 1 : 0;
        return flying;
    }
    int HeapShown() const {
        int shown = 0;
        for (auto* step : heap) shown += step->ActiveSelf() ? 1 : 0;
        return shown;
    }
};

TEST_F(MineFixture, ForSaleItShowsItsPriceAndTheHeapIsHidden) {
    MakeMine();
    Frame();
    EXPECT_EQ(label->GetText(), "300");
    EXPECT_EQ(HeapShown(), 0);
    EXPECT_FALSE(miner->ActiveSelf());
    // Ten frames would fill ten units if an unsold mine were working.
    Produce(10);
    EXPECT_EQ(mine->GoldNow(), 0);
}

TEST_F(MineFixture, CashEqualToThePriceBuysItAndItFillsOneSecondLater) {
    // Exactly the price, the least amount that buys; the next test tries one coin less.
    cash.amount(300);
    MakeMine();
    Frame();
    Enter();
    EXPECT_EQ(cash.amount(), 0);
    EXPECT_TRUE(miner->ActiveSelf());
    EXPECT_EQ(label->GetText(), "0/100");
    Produce(40); // 0.8 s
    EXPECT_EQ(mine->GoldNow(), 0) << "within the start delay nothing is made";
    // 60 frames in all make 1.2 s, past the start delay of 1 s.
    Produce(20);
    EXPECT_GT(mine->GoldNow(), 0);
    EXPECT_EQ(mine->SaveData(), R"({"active":true})");
}

TEST_F(MineFixture, OneShortOfThePriceNothingHappens) {
    cash.amount(299);
    MakeMine();
    Frame();
    Enter();
    EXPECT_EQ(cash.amount(), 299);
    EXPECT_FALSE(miner->ActiveSelf());
    EXPECT_EQ(label->GetText(), "300");
}

TEST_F(MineFixture, ComingBackWithinTheStartDelayChargesNothingMore) {
    cash.amount(1000);
    MakeMine();
    Frame();
    Enter();
    Produce(10);
    mine->OnTriggerExit(*hero);
    Enter();
    // 1000 - 300 = 700. A second charge on coming back would leave 400.
    EXPECT_EQ(cash.amount(), 700);
    EXPECT_TRUE(mine->IsStarting());
    // With the 10 frames before, this makes 1.2 s, so the return has not started the delay afresh.
    Produce(50);
    EXPECT_FALSE(mine->IsStarting());
    EXPECT_EQ(cash.amount(), 700);
}

TEST_F(MineFixture, APurchaseIsSavedAtOnceThoughTheMineFillsOnlyAfterTheStartDelay) {
    cash.amount(300);
    MakeMine();
    Frame();
    Enter();
    Produce(5); // 0.1 s: a pause now must keep what was paid for
    EXPECT_EQ(mine->SaveData(), R"({"active":true})");
    EXPECT_EQ(mine->GoldNow(), 0);
    mine->OnTriggerExit(*hero);
    Enter();
    EXPECT_EQ(cash.amount(), 0);
    EXPECT_EQ(label->GetText(), "0/100") << "no payout while it starts";
    Produce(50);
    EXPECT_GT(mine->GoldNow(), 0);
}

TEST_F(MineFixture, DisabledWithinTheStartDelayItStillStartsOnceEnabledAgain) {
    cash.amount(300);
    MakeMine();
    Frame();
    Enter();
    mine->GetGameObject().SetActive(false);
    // 1.2 s pass while the mine is off, and as much again after it is on. That is enough whether
    // the delay resumes or begins anew.
    Produce(60);
    mine->GetGameObject().SetActive(true);
    Produce(60);
    EXPECT_GT(mine->GoldNow(), 0) << "the paid purchase is not lost";
}

TEST_F(MineFixture, AtMostOneUnitIsMadeAFrameWhateverTheFrameTime) {
    Bought({.secondsPerUnit = 0.01f});
    const int before = mine->GoldNow();
    // At 0.01 s a unit this frame is long enough for 30 units, yet only one may be added.
    world.Step(0.3f);
    EXPECT_EQ(mine->GoldNow(), before + 1);
}

TEST_F(MineFixture, TheHeapStagesAppearAtStockOneTwentyOneFortyOneSixtyOneAndEightyOne) {
    MakeMine({.saved = R"({"active":true})"});
    std::vector<int> appearedAt;
    int shown = 0;
    // Stepping frame by frame records the stock at which each stage first shows. 100 units over 5
    // stages give 20 for each, so stages begin at 1, 21, 41, 61 and 81.
    while (mine->GoldNow() < 100) {
        Frame();
        if (HeapShown() != shown) appearedAt.push_back(mine->GoldNow());
        shown = HeapShown();
    }
    EXPECT_THAT(appearedAt, ElementsAre(1, 21, 41, 61, 81));
    EXPECT_EQ(label->GetText(), "100/100");
    Produce(10);
    EXPECT_EQ(mine->GoldNow(), 100) << "a full mine stops";
}

TEST_F(MineFixture, StagesThatDoNotDivideTheCapacityNeverStepPastTheLastStage) {
    // 7 / 3 in whole numbers gives 2 units a stage, so stages would begin at 1, 3, 5 and also 7.
    // The fourth does not exist, and the step has to stay at 3.
    Bought({.maxGold = 7, .stages = 3});
    Produce(20);
    EXPECT_EQ(mine->GoldNow(), 7);
    EXPECT_EQ(HeapShown(), 3);
    EXPECT_EQ(mine->CurrentStep(), 3);
}

TEST_F(MineFixture, APayoutOf37AddsAllOfItButShowsTenCoins) {
    Bought();
    Produce(36);
    ASSERT_EQ(mine->GoldNow(), 37);
    cash.amount(5);
    Enter();
    // The whole stock is paid at once, 5 + 37 = 42, without waiting for any coin to land.
    EXPECT_EQ(cash.amount(), 42);
    // The pool holds 20 coins, so the ten shown are a limit of the payout and not a shortage.
    EXPECT_EQ(Flying(), 10);
    EXPECT_EQ(mine->GoldNow(), 0);
    EXPECT_EQ(HeapShown(), 0);
    EXPECT_EQ(label->GetText(), "0/100");
}

TEST_F(MineFixture, AnEmptyPayoutAddsNothingLaunchesNoCoinsAndRestartsTheCountdown) {
    Bought({.secondsPerUnit = 0.1f});
    mine->OnTriggerEnter(*hero); // empties what the first frame made
    Produce(3);                  // 0.06 s into the countdown
    cash.amount(10);
    // Coins of the first payout may still be in the air, so the count is compared with this one
    // and not with zero.
    const int flying = Flying();
    Enter();
    EXPECT_EQ(cash.amount(), 10);
    EXPECT_EQ(Flying(), flying);
    // A unit takes 5 frames. Had the countdown run on, the unit would come 2 frames after the
    // payout; started anew, it is missing after 4 and there after 5.
    Produce(4);
    EXPECT_EQ(mine->GoldNow(), 0) << "the countdown started again at the payout";
    Produce(1);
    EXPECT_EQ(mine->GoldNow(), 1);
}

TEST_F(MineFixture, ASavedBoughtMineShowsItsMinerAndAnEmptyStockBeforeItsFirstFrame) {
    MakeMine({.saved = R"({"active":true})"});
    world.Step(0); // the first frame's Start, no time passing
    EXPECT_TRUE(miner->ActiveSelf());
    EXPECT_EQ(label->GetText(), "0/100");
    // Loading and starting together refresh the label once, not once each.
    EXPECT_EQ(labelRefreshes, 1);
}

} // namespace
