/*
 * Checks how a shop line shows whether the player can pay for its next step. Make builds the line,
 * a frame lets the component colour the button and the price by the cash, and the test then clicks
 * the button. The click goes to the OfferAffordance first and to the trader second, and the tests
 * read back the colours, the button's offset, the announced taps and the steps bought. The
 * trader's steps and the test share one cash object, so a balance changed between frames shows on
 * the next one.
 */
#include "game/trade/OfferAffordance.hpp"

#include "tests/game/trade/TradeTestSupport.hpp"

#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

#include <gtest/gtest.h>

using Trade::OfferAffordance;
using Trade::Trader;
using namespace TradeTest;

namespace {

// One shop line as the scene lays it out: a trader, a Buy button whose click
// first reaches the line's OfferAffordance and then buys, and the price label.
struct OfferLine : TradeWorld {
    // These colours and the two below differ from one another, so a comparison tells exactly which
    // state was painted.
    const Engine::Color ready{0.2f, 0.6f, 0.3f, 1}, grey{0.4f, 0.4f, 0.4f, 1};
    const Engine::Color gold{1, 0.9f, 0.3f, 1}, red{1, 0.3f, 0.3f, 1};
    Trader* trader = nullptr;
    Engine::Image* buttonImage = nullptr;
    Engine::RectTransform* buttonRect = nullptr;
    Engine::Button* button = nullptr;
    Engine::Text* price = nullptr;
    OfferAffordance* offer = nullptr;
    std::vector<int> bought;
    int unaffordableTaps = 0;

    void Make(int cashAmount, const std::vector<int>& prices) {
        cash.amount(cashAmount);
        // The scope lasts until Make returns, so the references, colours and listeners below are
        // in place before the first frame.
        Engine::World::ConstructionScope scope(world);
        trader = &world.CreateGameObject("Trader").AddComponent<Trader>();
        trader->TradingList = Steps(cash, prices, bought);
        Engine::GameObject& buy = world.CreateGameObject("Buy");
        buttonRect = &buy.AddComponent<Engine::RectTransform>();
        // The resting place is not 0, so a shake that ended at the origin instead of the button's
        // own place would be noticed.
        buttonRect->SetAnchoredPosition({110, 0});
        buttonImage = &buy.AddComponent<Engine::Image>();
        button = &buy.AddComponent<Engine::Button>();
        price = &world.CreateGameObject("Price").AddComponent<Engine::Text>();
        offer = &buy.AddComponent<OfferAffordance>();
        SetField(*offer, "trader", Engine::Ref<Trader>(trader));
        // The field named "button" takes the Image to be coloured, not the Button that is clicked.
        SetField(*offer, "button", Engine::Ref<Engine::Image>(buttonImage));
        SetField(*offer, "price", Engine::Ref<Engine::Text>(price));
        SetField(*offer, "readyColor", ready);
        SetField(*offer, "shortColor", grey);
        SetField(*offer, "priceColor", gold);
        SetField(*offer, "shortPriceColor", red);
        SetField(*offer, "shakeSeconds", 0.4f);
        SetField(*offer, "shakeDistance", 10.0f);
        // Tapped must be added before Trade, as listeners run in this order. With 150 in cash and
        // steps of 100 and 300, trading first would leave 50 against 300, and the tap that just
        // bought something would count as unaffordable.
        button->onClick.AddListener([this] { offer->Tapped(); });
        button->onClick.AddListener([this] { trader->Trade(true); });
        offer->UnaffordableTap.AddListener([this] { ++unaffordableTaps; });
    }
};

} // namespace

TEST_F(OfferLine, ALineThePlayerCannotPayGreysItsButtonReddensItsPriceAndShakesWhenTapped) {
    Make(50, {100, 300});
    Frame();
    EXPECT_TRUE(offer->Short());
    EXPECT_EQ(buttonImage->GetColor(), grey);
    EXPECT_EQ(price->GetColor(), red);

    button->onClick.Invoke();
    EXPECT_EQ(unaffordableTaps, 1) << "the tap is answered and announced";
    EXPECT_TRUE(bought.empty()) << "the trade rules stay: nothing is bought";
    EXPECT_EQ(cash.amount(), 50);
    EXPECT_TRUE(offer->Shaking());
    float widest = 0;
    bool flashed = false;
    for (int i = 0; i < 15; ++i) { // 0.3 s of the 0.4 s shake
        Frame();
        // The offset swings during the shake, so the widest one is kept over the frames; a single
        // frame might catch the button near its resting place.
        widest = std::max(widest, std::fabs(buttonRect->AnchoredPosition().x - 110));
        flashed = flashed || price->GetColor() != red;
        EXPECT_LE(std::fabs(buttonRect->AnchoredPosition().x - 110), 10.0f);
        EXPECT_FLOAT_EQ(buttonRect->AnchoredPosition().y, 0);
    }
    EXPECT_GT(widest, 3) << "the button does not move";
    EXPECT_TRUE(flashed) << "the price does not flash";
    // With the 15 frames before, this makes 25 * 0.02 = 0.5 s, past the end of the 0.4 s shake.
    Frames(10);
    EXPECT_FALSE(offer->Shaking());
    EXPECT_EQ(buttonRect->AnchoredPosition(), Engine::Vec2(110, 0)) << "the button comes back to its place";
    EXPECT_EQ(price->GetColor(), red);
}

TEST_F(OfferLine, AnAffordableLineStaysBrightBuysWithoutAShakeAndGreysWhenTheNextStepIsTooDear) {
    Make(150, {100, 300});
    Frame();
    EXPECT_FALSE(offer->Short());
    EXPECT_EQ(buttonImage->GetColor(), ready);
    EXPECT_EQ(price->GetColor(), gold);

    button->onClick.Invoke();
    EXPECT_EQ(unaffordableTaps, 0);
    EXPECT_FALSE(offer->Shaking());
    EXPECT_EQ(bought, std::vector<int>{0});
    // The purchase changes the cash and the step on offer; a frame has to pass before the colours
    // are compared again.
    Frame();
    EXPECT_TRUE(offer->Short()) << "50 left for a step of 300";
    EXPECT_EQ(buttonImage->GetColor(), grey);

    // Exactly the price of the second step: equal cash counts as enough.
    cash.amount(300); // the cash comes in while the panel is open
    Frame();
    EXPECT_EQ(buttonImage->GetColor(), ready);
    EXPECT_EQ(price->GetColor(), gold);
}

TEST_F(OfferLine, ASoldOutLineIsNeverShortAndATapOnItSaysNothing) {
    // A price of 0 is covered by cash of 0, so the single step can be bought and the list runs
    // out.
    Make(0, {0});
    Frame();
    button->onClick.Invoke(); // buys the free last step
    Frame();
    EXPECT_TRUE(trader->IsExhausted());
    // With no step left there is no price to fall short of, even with no cash.
    EXPECT_FALSE(offer->Short());
    button->onClick.Invoke();
    EXPECT_EQ(unaffordableTaps, 0);
    EXPECT_FALSE(offer->Shaking());
}
