/*
 * Runs the smith's shop with its three lines on real traders and checks its labels, its purchases
 * and its hold on the hero. Control goes both ways: the shop's buy methods call on a trader, and
 * the trader's events come back to the shop, which writes the full and the half price. NotFree
 * decides whether a purchase is charged to the cash the lines share. The labels are filled by
 * InitEvent, so a test lets one frame pass after MakeShop before it reads them.
 */
#include "game/trade/CampGroundUI.hpp"
#include "game/trade/SmithShop.hpp"

#include "tests/game/trade/TradeTestSupport.hpp"

#include "game/player/PlayerMovement.hpp"

#include "engine/ui/Text.hpp"
#include "engine/ui/TextMesh.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;
using Trade::Trader;
using namespace TradeTest;

namespace {

// The smith with its three lines, each trader bound to the shop's label
// listener as the scene binds it, and a hero whose movement the shop holds.
struct ShopFixture : TradeWorld {
    // The listeners made by Steps keep a reference to bought, so a Line must stay where it is once
    // MakeLine has run; here the lines are members of the fixture.
    struct Line {
        Trader* trader = nullptr;
        Engine::Text* price = nullptr;
        Engine::Text* half = nullptr;
        std::vector<int> bought;
    };
    Line hero, mercenary, pickChest;
    SmithShop* shop = nullptr;
    Engine::GameObject* panel = nullptr;
    Player::PlayerMovement* movement = nullptr;
    Engine::GameObject* heroObject = nullptr;

    // The default lists give the other two lines one step each, so a test about the hero's line
    // needs to name its prices alone.
    void MakeShop(bool notFree, std::vector<int> heroPrices, std::vector<int> mercenaryPrices = {50},
                  std::vector<int> chestPrices = {1}) {
        Engine::World::ConstructionScope scope(world);
        heroObject = &world.CreateGameObject("Hero");
        heroObject->SetTag("Player");
        movement = &heroObject->AddComponent<Player::PlayerMovement>();
        Engine::GameObject& smith = world.CreateGameObject("Smith");
        panel = &world.CreateGameObject("Panel");
        shop = &smith.AddComponent<SmithShop>();
        SetField(*shop, "NotFree", notFree);
        SetField(*shop, "panelPlayerUpgrate", Engine::Ref<Engine::GameObject>(panel));
        // The lines are made after the shop because MakeLine writes the traders and labels into
        // the shop's fields.
        MakeLine(hero, "Player", heroPrices);
        MakeLine(mercenary, "Mercenary", mercenaryPrices);
        MakeLine(pickChest, "PickChest", chestPrices);
        hero.trader->InitEvent.AddListener([this](const Trader::TradeSection& s) { shop->PlayerUpdatePrice(s); });
        // The hero's line also listens for the next step, so its labels follow a purchase. The
        // other two are bound to InitEvent alone, so no event moves their labels after the first
        // announcement.
        hero.trader->NextTradeSectionEvent.AddListener(
            [this](const Trader::TradeSection& s) { shop->PlayerUpdatePrice(s); });
        hero.trader->TradeListEndEvent.AddListener([this] { shop->DeztivePanelUpgratePlayer(); });
        mercenary.trader->InitEvent.AddListener(
            [this](const Trader::TradeSection& s) { shop->MercenaryUpdatePrice(s); });
        pickChest.trader->InitEvent.AddListener(
            [this](const Trader::TradeSection& s) { shop->CanPickebleChestPrice(s); });
    }
    void MakeLine(Line& line, const std::string& name, const std::vector<int>& prices) {
        line.trader = &world.CreateGameObject("Trader" + name).AddComponent<Trader>();
        line.trader->TradingList = Steps(cash, prices, line.bought);
        line.price = &world.CreateGameObject("Price" + name).AddComponent<Engine::Text>();
        line.half = &world.CreateGameObject("PriceADS" + name).AddComponent<Engine::Text>();
        // Field names are put together from the line's name: "Player" fills traderPlayer,
        // pricePlayer and pricePlayerADS. The names must match the shop's fields exactly.
        SetField(*shop, "trader" + name, Engine::Ref<Trader>(line.trader));
        std::string label = name == "PickChest" ? "pricePickChest" : "price" + name;
        SetField(*shop, label, Engine::Ref<Engine::Text>(line.price));
        SetField(*shop, label + "ADS", Engine::Ref<Engine::Text>(line.half));
    }
    // The full price comes first and the half price second, the order in which the tests list
    // them.
    static std::vector<std::string> Labels(const Line& line) { return {line.price->GetText(), line.half->GetText()}; }
};

TEST_F(ShopFixture, AtStartEachLineShowsItsPriceAndHalfOfIt) {
    // Halves are whole numbers rounded down: 75 gives 37, 1 gives 0, and 0 stays 0.
    MakeShop(true, {75, 120}, {1}, {0});
    Frame();
    EXPECT_THAT(Labels(hero), ElementsAre("75", "37"));
    EXPECT_THAT(Labels(mercenary), ElementsAre("1", "0"));
    EXPECT_THAT(Labels(pickChest), ElementsAre("0", "0"));
}

TEST_F(ShopFixture, BuyingChargesTheFullPriceAndMovesTheLabelsOn) {
    cash.amount(200);
    MakeShop(true, {75, 120});
    Frame();
    shop->PlayerSpeedUpgrade();
    EXPECT_EQ(cash.amount(), 125) << "the half price is display only";
    EXPECT_THAT(hero.bought, ElementsAre(0));
    EXPECT_THAT(Labels(hero), ElementsAre("120", "60"));
    // 125 - 120 leaves 5. This was the last step, so the trader raises TradeListEndEvent, and its
    // listener makes the shop hide the panel.
    shop->PlayerSpeedUpgrade();
    EXPECT_EQ(cash.amount(), 5);
    EXPECT_FALSE(panel->ActiveSelf()) << "the sold-out hero line hides its panel";
}

TEST_F(ShopFixture, NotEnoughCashLeavesTheLineAndItsLabels) {
    // One short of 75. A refused purchase raises no next step, so the labels are not written
    // again.
    cash.amount(74);
    MakeShop(true, {75, 120});
    Frame();
    shop->PlayerSpeedUpgrade();
    EXPECT_EQ(cash.amount(), 74);
    EXPECT_TRUE(hero.bought.empty());
    EXPECT_THAT(Labels(hero), ElementsAre("75", "37"));
}

TEST_F(ShopFixture, WhenFreeEveryBuyButtonAdvancesItsLineWithoutCharging) {
    // The cash is left at 0 while each line has a price above 0, so these purchases can go through
    // only because NotFree is false.
    MakeShop(false, {75, 120}, {50, 60}, {30});
    Frame();
    shop->PlayerSpeedUpgrade();
    shop->MercenaryUpgrade();
    shop->MercenaryCanPickChest();
    EXPECT_EQ(cash.amount(), 0);
    EXPECT_THAT(hero.bought, ElementsAre(0));
    EXPECT_THAT(mercenary.bought, ElementsAre(0));
    EXPECT_THAT(pickChest.bought, ElementsAre(0));
}

TEST_F(ShopFixture, RefreshReadsTheTraderAndLeavesASoldOutLineAlone) {
    MakeShop(false, {75}, {50, 64});
    Frame();
    shop->MercenaryUpgrade();
    // The purchase moved the trader on to the step of 64; the refresh reads that step and writes
    // 64 and its half, 32.
    shop->PriceUpdateMercenaryUpgrade();
    EXPECT_THAT(Labels(mercenary), ElementsAre("64", "32"));
    // Buys the hero's only step, so the refresh below finds the list at its end and the labels
    // keep the last price written, 75.
    shop->PlayerSpeedUpgrade();
    shop->PriceUpdatePlayerSpeedUpdate(); // no step to read: must not fail
    EXPECT_THAT(Labels(hero), ElementsAre("75", "37"));
    shop->PriceUpdateCanPickChest();
    EXPECT_THAT(Labels(pickChest), ElementsAre("1", "0"));
}

TEST_F(ShopFixture, TheHeroEnteringStopsUntilCloseAndOthersDoNot) {
    MakeShop(true, {75});
    Frame();
    Engine::GameObject& mercenaryObject = world.CreateGameObject("Mercenary");
    mercenaryObject.SetTag("Mercenary");
    shop->OnTriggerEnter(mercenaryObject);
    EXPECT_TRUE(movement->IsEnabled());
    // The shop holds the hero by disabling his movement component. Close gives it back, not the
    // trigger's exit, so a path that leaves the shop without Close would keep him standing.
    shop->OnTriggerEnter(*heroObject);
    EXPECT_FALSE(movement->IsEnabled());
    shop->OnTriggerExit(*heroObject);
    EXPECT_FALSE(movement->IsEnabled()) << "leaving does not free the hero";
    shop->Close();
    EXPECT_TRUE(movement->IsEnabled());
}

TEST_F(ShopFixture, TheCampSignShowsTheFullPriceOfTheStepOnOffer) {
    auto& text = world.CreateGameObject("Sign").AddComponent<Engine::TextMesh>();
    auto& sign = text.GetGameObject().AddComponent<CampGroundUI>();
    SetField(sign, "Text", Engine::Ref<Engine::TextMesh>(text));
    Trader::TradeSection section;
    section.Price = 75;
    // The sign is handed a section directly, so neither a trader nor a frame is needed, and the
    // price is the one value filled in.
    sign.OnTrade(section);
    EXPECT_EQ(text.GetText(), "75");
}

} // namespace
