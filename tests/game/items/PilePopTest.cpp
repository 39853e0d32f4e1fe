// The pop of an item landing on the pile, from scene data as the level binds
// it: the inventory's added hook shows a copy and then pops the pile's top,
// which swells and settles back to its own size; copies leaving the pile
// mid-pop are left to whatever took them.
#include "game/items/PilePop.hpp"

#include "game/items/Inventory.hpp"
#include "game/items/VisualAnimatorStack.hpp"

#include "tests/game/GameDataFixture.hpp"

#include <algorithm>

using Items::TypeItems;
using namespace GameTest;

namespace {

// The order of the two ItemAddedEvent entries matters: Activate puts the new copy on the pile
// before Pop looks for the top. Swapped, Pop would act on the copy below, or on an empty pile for
// the first item.
const char* const kPileScene = R"({"objects": [
  {"name": "Hero", "components": [{"type": "Inventory", "fields": {
     "ItemAddedEvent": [{"target": "Hero/Back", "component": "VisualAnimatorStack", "operation": "Activate"},
                        {"target": "Hero/Back", "component": "PilePop", "operation": "Pop"}],
     "ItemRemovedEvent": [{"target": "Hero/Back", "component": "VisualAnimatorStack", "operation": "Deactivate"}]}}],
   "children": [{"name": "Back", "components": [
     {"type": "VisualAnimatorStack", "fields": {"PoolRoot": "Hero/Back", "Config": "Pile",
       "Sections": [{"type": "Arrow", "VisualPrefab": {"template": "Copy"}, "VisualPoolSize": 6},
                    {"type": "Sword", "VisualPrefab": {"template": "Copy"}, "VisualPoolSize": 6}]}},
     {"type": "PilePop", "fields": {"peakScale": 1.4, "duration": 0.2}}]}]}
]})";

struct PilePopFixture : GameDataFixture {
    // The template, the asset and the scene are written before Start, because the scene refers to
    // the other two by the names Copy and Pile.
    PilePopFixture() {
        data.Write("templates/Copy.json", R"({"components": [{"type": "MeshRenderer"}]})");
        data.Write("assets/Pile.json", R"({"type": "VisualiserConfig", "name": "Pile",
          "fields": {"_Grid": [1, 1], "_ItemGridSize": [0.3, 0.1, 0.25], "_MaxShown": 10}})");
        WriteScene(kPileScene);
        Start();
        Frames(1);
    }
    Items::Inventory& Hero() { return In<Items::Inventory>("Hero"); }
    Items::VisualAnimatorStack& Pile() { return In<Items::VisualAnimatorStack>("Hero/Back"); }
    Items::PilePop& Pop() { return In<Items::PilePop>("Hero/Back"); }
    // Needs at least one copy on the pile, as it takes the last entry unchecked.
    Engine::GameObject& Top() { return *Pile().Pile().back(); }
    // Reads one axis as the size; the tests for a settled copy compare the whole scale vector
    // instead.
    static float Size(Engine::GameObject& copy) { return copy.GetTransform().LocalScale().x; }
    // The largest size `copy` reaches over `frames` frames.
    float Peak(Engine::GameObject& copy, int frames) {
        float peak = Size(copy);
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            peak = std::max(peak, Size(copy));
        }
        return peak;
    }
};

} // namespace

TEST_F(PilePopFixture, ALandedItemsCopySwellsAndSettlesBackToItsOwnSize) {
    Hero().AddArrow(1, 1, TypeItems::Arrow);
    Engine::GameObject& copy = Top();
    EXPECT_EQ(Pop().Popping(), 1);
    EXPECT_NEAR(Peak(copy, 5), 1.4f, 0.01f) << "at its height half way through";
    EXPECT_GT(Size(copy), 1) << "0.1 s in: on its way back";
    // Brings the total to 11 frames of 0.02 s, just past the 0.2 s duration.
    Frames(6);
    EXPECT_EQ(copy.GetTransform().LocalScale(), Engine::Vectors::One);
    EXPECT_EQ(Pop().Popping(), 0);
}

TEST_F(PilePopFixture, ABatchLandingCloseTogetherPopsEachCopyAndAFullPilePopsItsTop) {
    Hero().AddArrow(1, 1, TypeItems::Arrow);
    Frames(2);
    Hero().AddArrow(1, 1, TypeItems::Sword);
    Frames(2);
    Hero().AddArrow(1, 1, TypeItems::Arrow);
    // The first pop is four frames old, 0.08 s of its 0.2 s, so the three overlap.
    EXPECT_EQ(Pop().Popping(), 3);
    EXPECT_EQ(Pile().Pile().size(), 3u);

    // One call raises the added event once, so seven new copies cause a single pop. The pile
    // reaches its limit of 10.
    Hero().AddArrow(7, 1, TypeItems::Arrow); // seven at once: the top pops
    EXPECT_EQ(Pile().Pile().size(), 10u);
    // Lets the running pops end, so that any swelling measured below comes from the item that is
    // merely counted.
    Frames(11);
    Engine::GameObject& top = Top();
    Hero().AddArrow(1, 1, TypeItems::Sword); // the pile shows 10: only counted
    EXPECT_EQ(&Top(), &top);
    EXPECT_GT(Peak(top, 5), 1.3f) << "the top pops for an item it cannot show";
    Frames(10);
    for (auto& copy : Pile().Pile()) EXPECT_EQ(copy->GetTransform().LocalScale(), Engine::Vectors::One);
}

TEST_F(PilePopFixture, MorePopsThanSlotsSettleTheOldestAtItsOwnSize) {
    Hero().AddArrow(1, 1, TypeItems::Arrow);
    Engine::GameObject& first = Top();
    // With the arrow above this makes one pop more than there are slots, a frame apart. The first
    // is then 8 frames old, 0.16 s of 0.2 s, so it cannot have ended by itself. The nine copies
    // also fit under the limit of 10, which gives each pop a copy of its own.
    for (std::size_t i = 0; i < Items::PilePop::kSlots; ++i) {
        Frames(1);
        Hero().AddArrow(1, 1, i % 2 ? TypeItems::Arrow : TypeItems::Sword);
    }
    EXPECT_EQ(first.GetTransform().LocalScale(), Engine::Vectors::One) << "its slot was taken by the ninth pop";
    EXPECT_EQ(Pop().Popping(), static_cast<int>(Items::PilePop::kSlots));
    // At 0.18 s the displaced pop would still be running, so a slot left pointing at the first
    // copy would resize it here.
    Frames(1);
    EXPECT_EQ(first.GetTransform().LocalScale(), Engine::Vectors::One);
}

TEST_F(PilePopFixture, ACopyLeavingThePileMidPopIsLeftToWhatTookIt) {
    // Two arrows in one call start one pop, on the upper arrow; the sword then starts the second.
    Hero().AddArrow(2, 1, TypeItems::Arrow);
    Hero().AddArrow(1, 1, TypeItems::Sword);
    Frames(3);
    Engine::GameObject& sword = Top();
    Hero().RemoveArrow(TypeItems::Sword, 1); // spent mid-pop: hidden
    Frames(1);
    EXPECT_FALSE(sword.ActiveSelf());
    EXPECT_EQ(Pop().Popping(), 1) << "only the arrow on top, popped by its own landing, still pops";

    Hero().AddArrow(1, 1, TypeItems::Arrow);
    Frames(2);
    Engine::GameObject& thrown = Top();
    // The new arrow is 0.04 s into its pop, still swelling, so a smaller size afterwards can only
    // come from the scatter.
    Pile().ClearAnimated(); // the pile is thrown off mid-pop
    const float before = Size(thrown);
    Frames(5);
    EXPECT_LT(Size(thrown), before) << "the scatter shrinks it; the pop no longer sets its size";
    EXPECT_EQ(Pop().Popping(), 0);
}

TEST_F(PilePopFixture, SwitchingThePileOffMidPopLeavesEveryCopyAtItsOwnSize) {
    Hero().AddArrow(1, 1, TypeItems::Arrow);
    Engine::GameObject& copy = Top();
    Frames(4);
    // Makes sure the copy is visibly swollen, as the checks below would otherwise pass without any
    // reset.
    ASSERT_GT(Size(copy), 1.1f);
    // No frame is stepped after this: switching off must restore the size at once, since a
    // disabled component gets no later update to do it in.
    Object("Hero/Back").SetActive(false);
    EXPECT_EQ(copy.GetTransform().LocalScale(), Engine::Vectors::One);
    EXPECT_EQ(Pop().Popping(), 0);
}
