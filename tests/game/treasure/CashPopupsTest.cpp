// The floating "+N" of every payment, from scene data: a label pops in,
// rises and fades within a second; payments close together stack readably
// on a small pool of labels; spending shows nothing, and the cash, which
// outlives the scene, keeps no listener of a label set that is gone.
#include "game/treasure/CashPopups.hpp"

#include "engine/scene/AssetStore.hpp"
#include "engine/ui/Image.hpp"

#include "tests/game/GameDataFixture.hpp"

#include <algorithm>
#include <string>
#include <vector>

using namespace GameTest;

namespace {

const char* const kGain = R"({"components": [
    {"type": "RectTransform", "fields": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 0.5],
                                         "sizeDelta": [150, 46], "anchoredPosition": [0, -23]}},
    {"type": "Image", "fields": {"color": [0, 0, 0, 0.6]}}],
  "children": [{"name": "Label", "components": [{"type": "RectTransform"},
    {"type": "Text", "fields": {"text": "+0", "color": [1, 0.86, 0.3, 1]}}]}]})";

// The spacing of 46 equals the label's height, so stacked labels touch without overlapping. Three
// labels are few enough for a test to use them all up.
const char* const kScene = R"({"objects": [
  {"name": "UI", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
    {"name": "Gains", "components": [
      {"type": "RectTransform", "fields": {"sizeDelta": [180, 200]}},
      {"type": "CashPopups", "fields": {"cash": "Cash", "labelPrefab": {"template": "Gain"}, "count": 3,
                                        "rise": 36, "duration": 1, "spacing": 46}}]}]}
]})";

struct CashPopupsFixture : GameDataFixture {
    CashPopupsFixture() {
        // Template and cash are written before Start because the scene refers to both by name.
        data.Write("templates/Gain.json", kGain);
        data.Write("assets/Cash.json", R"({"type": "Cash", "name": "Cash", "fields": {"_Data": {"amount": 0}}})");
        WriteScene(kScene);
        Start();
        Frames(1);
    }
    Cash& Gold() { return *world->System<Engine::AssetStore>().Find<Cash>("Cash"); }
    CashPopups& Popups() { return In<CashPopups>("UI/Gains"); }
    // The labels come in pool order, which says nothing about their height on screen.
    std::vector<Engine::GameObject*> Showing() {
        std::vector<Engine::GameObject*> showing;
        for (Engine::GameObject* label : Popups().Labels())
            if (label->ActiveSelf()) showing.push_back(label);
        return showing;
    }
    static std::string TextOf(Engine::GameObject& label) {
        // The text sits on the child, while the backing image sits on the label itself; hence the
        // search through children here and the plain GetComponent for the image.
        return label.GetComponentInChildren<Engine::Text>()->GetText();
    }
    static float Height(Engine::GameObject& label) {
        return label.GetComponent<Engine::RectTransform>()->AnchoredPosition().y;
    }
    static float Alpha(Engine::GameObject& label) { return label.GetComponentInChildren<Engine::Text>()->GetColor().a; }
};

} // namespace

TEST_F(CashPopupsFixture, APaymentShowsPlusItsCoinsThatPopsInRisesAndFadesWithinASecond) {
    // No frame runs before the checks below, so the label has to be set up within the payment
    // itself.
    Gold().PayIn(30, "a chest");
    ASSERT_EQ(Showing().size(), 1u);
    Engine::GameObject& label = *Showing()[0];
    EXPECT_EQ(TextOf(label), "+30");
    EXPECT_FLOAT_EQ(Height(label), -23) << "it starts where its template places it";
    EXPECT_GT(label.GetTransform().LocalScale().x, 1.2f) << "it pops in";
    EXPECT_EQ(Alpha(label), 1);

    Frames(25); // half a second
    EXPECT_EQ(label.GetTransform().LocalScale().x, 1);
    // A steady rise would have covered 18 of its 36 units after half the second. More than 20 is
    // asked for, so the rise has to be faster at its start.
    EXPECT_GT(Height(label), -23 + 20) << "rising";
    EXPECT_EQ(Alpha(label), 1);
    // Frame 45, or 0.9 s, is late enough for the fade to be more than half done.
    Frames(20);
    EXPECT_LT(Alpha(label), 0.5f) << "fading";
    // The backing keeps its share of the text's alpha: with the text at 0.4 it stands at 0.24.
    EXPECT_NEAR(label.GetComponent<Engine::Image>()->GetColor().a, 0.6f * Alpha(label), 1e-5f)
        << "its backing fades with it";
    // 25 + 20 + 6 frames make 1.02 s, just past the duration of 1 s.
    Frames(6);
    EXPECT_TRUE(Showing().empty());

    Gold().PayIn(5, "a mine");
    ASSERT_EQ(Showing().size(), 1u);
    EXPECT_EQ(TextOf(*Showing()[0]), "+5");
    EXPECT_EQ(Alpha(*Showing()[0]), 1) << "a label used again starts in its own colours";
    EXPECT_NEAR(Showing()[0]->GetComponent<Engine::Image>()->GetColor().a, 0.6f, 1e-6f);
}

TEST_F(CashPopupsFixture, PaymentsCloseTogetherStackOneBelowTheOtherAndTheOldestLabelServesWhenAllShow) {
    Gold().PayIn(30, "a chest");
    // The first label has risen for 0.1 s by now. The next two payments come within one frame, so
    // nothing but the stacking can keep those labels apart.
    Frames(5);
    Gold().PayIn(12, "a mine");
    Gold().PayIn(100, "an advert");
    std::vector<Engine::GameObject*> showing = Showing();
    ASSERT_EQ(showing.size(), 3u);
    std::vector<float> heights;
    for (Engine::GameObject* label : showing) heights.push_back(Height(*label));
    // Sorting by height leaves neighbours side by side, so each gap can be checked whatever label
    // took which place.
    std::sort(heights.begin(), heights.end());
    EXPECT_GE(heights[1] - heights[0], 46 - 1e-3f);
    EXPECT_GE(heights[2] - heights[1], 46 - 1e-3f);

    Gold().PayIn(7, "a chest"); // no label free: the first one, the oldest, shows it
    EXPECT_EQ(Showing().size(), 3u);
    EXPECT_EQ(TextOf(*Popups().Labels()[0]), "+7");
    // 60 frames are 1.2 s, enough for the newest label, which started last, to run out as well.
    Frames(60);
    EXPECT_TRUE(Showing().empty());
}

TEST_F(CashPopupsFixture, SpendingNothingPaidAndASwitchedOffCounterShowNoLabel) {
    // Neither call may show anything: the first takes coins away and the second pays none.
    Gold().Spend(40, "a gate");
    Gold().PayIn(0, "an empty mine");
    EXPECT_TRUE(Showing().empty());
    Gold().PayIn(20, "a chest");
    // Switched off while "+20" is still showing, so the label must not come back when the counter
    // is switched on again.
    Object("UI/Gains").SetActive(false);
    EXPECT_TRUE(Showing().empty()) << "labels showing go with the counter";
    Gold().PayIn(20, "a chest");
    Object("UI/Gains").SetActive(true);
    EXPECT_TRUE(Showing().empty()) << "a payment while it was off is not shown later";
}

TEST_F(CashPopupsFixture, TheCashKeepsNoListenerOfPopupsThatAreGone) {
    // Proves that the popups did listen, without which the zero below would mean nothing.
    ASSERT_EQ(Gold().PaidIn.ListenerCount(), 1u);
    world->Destroy(Object("UI"));
    Frames(1);
    EXPECT_EQ(Gold().PaidIn.ListenerCount(), 0u);
    Gold().PayIn(30, "a chest"); // nothing left to show it, nothing touched
    EXPECT_EQ(Gold().amount(), 30);
}
