/*
 * Follows a trader through its list of steps: what it announces, when it charges and what it
 * saves. MakeTrader hangs listeners on the events and actions that write each call into heard, so
 * a test compares the order of calls as well as their number, and Take empties that log between
 * phases. The cursor is the index of the step on offer. A trade runs the step's action while the
 * cursor still points at it, then moves on and raises the next or the end event. A record loaded
 * before the first frame decides where this begins.
 */
#include "game/trade/Trader.hpp"

#include "tests/game/trade/TradeTestSupport.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Trade::Trader;
using namespace TradeTest;

namespace {

// What a trader told its listeners, in order: "init 1", "next 2", "end", "action 0".
struct TraderFixture : TradeWorld {
    // MakeTrader does not clear this list or bought, so a test that makes several traders has to
    // Take what one said before it makes the next.
    std::vector<std::string> heard;
    std::vector<int> bought;
    Trader* trader = nullptr;

    // A trader over steps with these prices; `saved` is a record handed over
    // before the first frame, as the save manager does.
    Trader& MakeTrader(const std::vector<int>& prices, const char* saved = nullptr) {
        Engine::World::ConstructionScope scope(world);
        trader = &world.CreateGameObject("Trader").AddComponent<Trader>();
        trader->TradingList = Steps(cash, prices, bought);
        // The listener keeps a reference to its step inside TradingList, so it is added after the
        // list is assigned, and the list must not be replaced or resized afterwards.
        for (auto& step : trader->TradingList)
            step.Action.AddListener([this, &step] {
                // Writes the step's own price beside the price on offer at that moment. Had the
                // cursor moved before the action ran, buying the first of 100 and 150 would read
                // "action 100 on offer 150".
                heard.push_back("action " + std::to_string(step.Price) + " on offer " +
                                std::to_string(trader->GetCurentTradeSection().Price));
            });
        trader->InitEvent.AddListener(
            [this](const Trader::TradeSection& s) { heard.push_back("init " + std::to_string(s.Price)); });
        trader->NextTradeSectionEvent.AddListener(
            [this](const Trader::TradeSection& s) { heard.push_back("next " + std::to_string(s.Price)); });
        trader->TradeListEndEvent.AddListener([this] { heard.push_back("end"); });
        // Comes last, when the trader is already stored in the member, so a test can go on with it
        // even if the record is refused with an exception.
        if (saved) trader->LoadData(saved);
        return *trader;
    }
    int Cursor() { return FieldOf<Trade::TraderData>(*trader, "_Data").cursor; }
    // Returns the log and leaves it empty in one step.
    std::vector<std::string> Take() { return std::exchange(heard, {}); }
};

TEST_F(TraderFixture, BeforeTheFirstFrameItAnnouncesTheStepOnOfferOnce) {
    MakeTrader({10, 20});
    EXPECT_THAT(Take(), IsEmpty());
    // Three frames, but a single "init 10": the announcement belongs to the start and is not
    // repeated.
    Frames(3);
    EXPECT_THAT(Take(), ElementsAre("init 10"));
}

TEST_F(TraderFixture, AnEmptyListIsExhaustedFromTheStartAndTradeDoesNothing) {
    cash.amount(50);
    MakeTrader({});
    Frame();
    // With no step to offer, the end event takes the place of the init event.
    EXPECT_THAT(Take(), ElementsAre("end"));
    trader->Trade(true);
    trader->Trade(false);
    EXPECT_THAT(Take(), IsEmpty());
    EXPECT_EQ(cash.amount(), 50);
    EXPECT_EQ(Cursor(), 0);
}

struct PriceCase {
    // Also becomes part of the test's name, which GoogleTest limits to letters, digits and
    // underscores.
    const char* name;
    int cash;
    bool sold;
    int cashAfter;
};

class TraderPrice : public TraderFixture, public ::testing::WithParamInterface<PriceCase> {};

TEST_P(TraderPrice, TheCashMustCoverThePriceWhenCashIsRequired) {
    cash.amount(GetParam().cash);
    MakeTrader({100, 150});
    Frame();
    // Drops the "init 100" from the start, so what follows comes from the trade alone.
    Take();
    trader->Trade(true);
    EXPECT_EQ(cash.amount(), GetParam().cashAfter);
    EXPECT_EQ(Cursor(), GetParam().sold ? 1 : 0);
    if (GetParam().sold) EXPECT_THAT(Take(), ElementsAre("action 100 on offer 100", "next 150"));
    else EXPECT_THAT(Take(), IsEmpty()) << "a refused purchase raises nothing";
}

// The cases stand on both sides of the price of 100: 100 buys and leaves 0, 99 is refused, 250
// leaves 150, and a negative balance is refused and left as it is.
INSTANTIATE_TEST_SUITE_P(Prices, TraderPrice,
                         ::testing::Values(PriceCase{"CashEqualToThePrice", 100, true, 0},
                                           PriceCase{"OneShort", 99, false, 99}, PriceCase{"More", 250, true, 150},
                                           PriceCase{"InDebt", -5, false, -5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TraderFixture, TradeWithoutCashGivesTheStepAndLeavesTheCash) {
    MakeTrader({100, 150});
    Frame();
    Take();
    trader->Trade(false);
    EXPECT_EQ(cash.amount(), 0);
    EXPECT_EQ(Cursor(), 1);
    EXPECT_THAT(bought, ElementsAre(0));
    EXPECT_THAT(Take(), ElementsAre("action 100 on offer 100", "next 150"));
}

TEST_F(TraderFixture, TheLastStepRunsItsActionThenOnlyTheEndHook) {
    cash.amount(1000);
    MakeTrader({100, 150});
    Frame();
    trader->Trade(true);
    Take();
    // Buys the second and last step: 1000 - 100 - 150 = 750. No "next" may be heard here, as no
    // step follows.
    trader->Trade(true);
    EXPECT_THAT(Take(), ElementsAre("action 150 on offer 150", "end"));
    EXPECT_EQ(cash.amount(), 750);
    trader->Trade(true);
    trader->Trade(false);
    EXPECT_THAT(Take(), IsEmpty()) << "an exhausted trader sells nothing";
    EXPECT_EQ(cash.amount(), 750);
    EXPECT_THAT(bought, ElementsAre(0, 1));
}

TEST_F(TraderFixture, ASavedCursorOfTwoOfFiveOffersTheThirdStep) {
    // The cursor counts from 0, so 2 means that two steps are bought and the third, priced 30, is
    // on offer.
    MakeTrader({10, 20, 30, 40, 50}, R"({"cursor":2})");
    Frame();
    EXPECT_THAT(Take(), ElementsAre("init 30"));
    trader->Trade(false);
    EXPECT_THAT(Take(), ElementsAre("action 30 on offer 30", "next 40"));
}

TEST_F(TraderFixture, ASavedCursorAtOrPastTheEndCountsAsExhausted) {
    // The list has five steps, so 5 is just past the last index and 6 is further out. The trader
    // of the first pass stays in the world but has made its announcement, so it adds nothing to
    // the second pass.
    for (const char* saved : {R"({"cursor":5})", R"({"cursor":6})"}) {
        MakeTrader({10, 20, 30, 40, 50}, saved);
        Frame();
        EXPECT_THAT(Take(), ElementsAre("end")) << saved;
        trader->Trade(false);
        EXPECT_THAT(Take(), IsEmpty()) << saved;
        EXPECT_THAT(bought, IsEmpty());
    }
}

TEST_F(TraderFixture, ANegativeSavedCursorIsRefusedAndTheFirstStepOffered) {
    // The refused record leaves the cursor at 0, so the trader behaves as in a new game.
    EXPECT_THROW(MakeTrader({10, 20}, R"({"cursor":-3})"), Game::SaveLoadSystem::InvalidRecordError);
    Frame();
    EXPECT_THAT(Take(), ElementsAre("init 10"));
    EXPECT_EQ(Cursor(), 0);
}

struct ReplayCase {
    const char* saved;
    std::vector<std::string> heard;
};

TEST_F(TraderFixture, ReplayingRunsTheBoughtStepsActionsUnchargedAndInOrderBeforeTheAnnouncement) {
    // The last record points past a list of three: the replay stops after the three steps there
    // are, and the record must still read 5 afterwards.
    const std::vector<ReplayCase> cases = {
        {nullptr, {"init 10"}},
        {R"({"cursor":2})", {"action 10 on offer 10", "action 20 on offer 20", "init 30"}},
        {R"({"cursor":5})", {"action 10 on offer 10", "action 20 on offer 20", "action 30 on offer 30", "end"}},
    };
    for (const ReplayCase& c : cases) {
        cash.amount(25);
        // The flag is set after MakeTrader returns but before the first frame, which is when the
        // replay happens.
        MakeTrader({10, 20, 30}, c.saved).ReplayBoughtSteps = true;
        Frames(2);
        EXPECT_EQ(Take(), c.heard) << (c.saved ? c.saved : "new game");
        EXPECT_EQ(cash.amount(), 25) << "nothing is charged again";
        if (c.saved) { EXPECT_EQ(trader->SaveData(), c.saved) << "the cursor stays where it was saved"; }
    }
}

// Here the flag is left alone, so replaying has to be asked for.
TEST_F(TraderFixture, WithoutReplayingABoughtStepsActionDoesNotRunAgain) {
    MakeTrader({10, 20, 30}, R"({"cursor":2})");
    Frame();
    EXPECT_THAT(Take(), ElementsAre("init 30"));
    EXPECT_THAT(bought, IsEmpty());
}

TEST_F(TraderFixture, ItsRecordIsTheCursorAlone) {
    MakeTrader({10, 20});
    // The trade comes before any frame, so selling and saving do not depend on the trader having
    // started.
    trader->Trade(false);
    EXPECT_EQ(trader->SaveData(), R"({"cursor":1})");
}

} // namespace

// The sounds' hooks: a paid purchase, and a paid one the cash cannot cover (a tap on a line the player cannot afford).
TEST_F(TraderFixture, APaidPurchaseAndARefusedOneEachRaiseTheirOwnHook) {
    struct Case {
        const char* what;
        int cash;
        bool requireCash;
        int steps; // on the list
        int purchased, refused;
    };
    // A step given without cash raises neither hook, and an exhausted list raises neither, even
    // with 500 in cash. With each step priced 100, 99 is one short.
    for (Case c : {Case{"paid", 100, true, 2, 1, 0}, Case{"one short", 99, true, 2, 0, 1},
                   Case{"given", 0, false, 2, 0, 0}, Case{"nothing left", 500, true, 0, 0, 0}}) {
        SCOPED_TRACE(c.what);
        cash.amount(c.cash);
        Trader& shop = MakeTrader(std::vector<int>(static_cast<std::size_t>(c.steps), 100));
        // The listeners refer to these counters, which end with the loop pass. The trader is
        // therefore destroyed, and a frame stepped, before the pass is over.
        int purchased = 0, refused = 0;
        shop.PurchasedEvent.AddListener([&] { ++purchased; });
        shop.RefusedEvent.AddListener([&] { ++refused; });
        Frame();
        shop.Trade(c.requireCash);
        EXPECT_EQ(purchased, c.purchased);
        EXPECT_EQ(refused, c.refused);
        world.Destroy(shop.GetGameObject());
        Frame();
    }
}
