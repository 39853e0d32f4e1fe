/*
 * Checks how a carried pile of item copies is laid out, grown, shrunk and thrown off. The fixture
 * makes hidden arrow and axe templates, a grid config and a hero with a back object. MakePile then
 * adds a display whose sections clone those templates under the back. Tests call Activate and
 * Deactivate as the inventory events would and compare the pile's order and local positions with
 * GridPlace. ClearAnimated detaches the copies for a timed scatter, so those tests step the world
 * and watch when the copies are hidden and returned. Config fields are set before MakePile.
 */
#include "game/items/VisualAnimatorStack.hpp"

#include "ItemTestSupport.hpp"

#include "game/items/VisualAnimatorInterpolator.hpp"
#include "game/items/VisualAnimatorOrbital.hpp"

#include "engine/base/Log.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

using Items::TypeItems;
using Items::VisualAnimatorStack;
using Section = Items::ItemVisualiser::ItemSection;
using namespace ItemTest;

namespace {

struct PileFixture : ::testing::Test {
    Engine::World world;
    Items::VisualiserConfig config;
    Engine::GameObject* arrowCopy = nullptr;
    Engine::GameObject* axeCopy = nullptr;
    Engine::GameObject* hero = nullptr;
    Engine::GameObject* back = nullptr;
    VisualAnimatorStack* pile = nullptr;

    PileFixture() {
        world.CreateScene("Level");
        // The section pools clone their templates through the registry, so this comes before any
        // display is made.
        UseRegistry(world);
        config.SetName("Pile");
        SetField(config, "_Grid", std::array<std::int32_t, 2>{2, 3});
        SetField(config, "_ItemGridSize", Engine::Vec3(0.3f, 0.2f, 0.25f));
        arrowCopy = &world.CreateGameObject("ArrowCopy");
        axeCopy = &world.CreateGameObject("AxeCopy");
        // Clones carry their template's name and Shown also counts scene roots, so an active
        // template would be counted as a shown copy.
        arrowCopy->SetActive(false);
        axeCopy->SetActive(false);
        hero = &world.CreateGameObject("Hero");
        // Away from the origin, a copy's local place differs from its world place, so mixing up
        // the two shows in the position checks.
        hero->GetTransform().SetPosition({5, 0, 0});
        back = &world.CreateGameObject("Back", hero->GetTransform());
    }

    // The pile with a section for arrows and one for axes, pools of `poolSize`.
    template <class Display = VisualAnimatorStack> Display& MakeDisplay(int poolSize = 2) {
        // Holds back the display's start-up until the sections, the root and the config are set,
        // since the pools are built from them.
        Engine::World::ConstructionScope scope(world);
        auto& display = hero->AddComponent<Display>();
        std::vector<Section> sections(2);
        sections[0].type = TypeItems::Arrow;
        sections[1].type = TypeItems::BigAxe;
        SetField(sections[0], "VisualPrefab", Engine::Ref<Engine::GameObject>(arrowCopy));
        SetField(sections[1], "VisualPrefab", Engine::Ref<Engine::GameObject>(axeCopy));
        for (auto& section : sections) SetField(section, "VisualPoolSize", std::int32_t{poolSize});
        SetField(display, "Sections", std::move(sections));
        SetField(display, "PoolRoot", Engine::Ref<Engine::GameObject>(back));
        // The other displays are made without a config, so the field is set for the stack alone.
        if constexpr (std::is_same_v<Display, VisualAnimatorStack>)
            SetField(display, "Config", Engine::Ref<Items::VisualiserConfig>(&config));
        return display;
    }
    // Adds another display to the same hero when called twice, and pile then refers to the newest.
    void MakePile(int poolSize = 2) { pile = &MakeDisplay(poolSize); }

    std::vector<Engine::GameObject*> PileObjects() const {
        std::vector<Engine::GameObject*> objects;
        for (auto& copy : pile->Pile()) objects.push_back(copy.Get());
        return objects;
    }
    // Looks under the back and among the scene roots, because a scattering copy has no parent but
    // is still active. Inactive copies are left out in both places.
    int Shown(std::string_view name) const {
        int count = 0;
        for (auto& child : back->Children()) count += child->GetName() == name && child->ActiveSelf();
        for (auto& root : world.ActiveScene()->Roots()) count += root->GetName() == name && root->ActiveSelf();
        return count;
    }
    // Copies of `name` ever made under the back, shown or hidden.
    int Children(std::string_view name) const {
        int count = 0;
        for (auto& child : back->Children()) count += child->GetName() == name;
        return count;
    }
    // Columns run along x, rows along z and layers along y, with 2 x 3 = 6 copies to a layer.
    // Index 7, for example, gives column 1, row 3 % 3 = 0 and layer 1, so (0.3, 0.2, 0).
    static Engine::Vec3 GridPlace(int index) {
        // _Grid (2, 3), cells (0.3, 0.2, 0.25), no jitter.
        return {static_cast<float>(index % 2) * 0.3f, static_cast<float>(index / 6) * 0.2f,
                static_cast<float>((index / 2) % 3) * 0.25f};
    }
};

void ExpectNear(const Engine::Vec3& actual, const Engine::Vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

} // namespace

TEST_F(PileFixture, CopiesFillALayerRowByRowThenRiseByALayer) {
    MakePile();
    Engine::GameObject& copy = world.CreateGameObject("Copy", back->GetTransform());
    struct Case {
        int index;
        Engine::Vec3 place;
    };
    // The indices cover the layout's turning points: 1 to 2 starts a new row, 5 to 6 a new layer.
    // Index 13 is 2 layers of 6 plus 1, so column 1 of layer 2 at height 0.4.
    const Case cases[] = {
        {0, {0, 0, 0}},       {1, {0.3f, 0, 0}}, {2, {0, 0, 0.25f}},
        {5, {0.3f, 0, 0.5f}}, {6, {0, 0.2f, 0}}, {13, {0.3f, 0.4f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        copy.GetTransform().SetLocalScale(Engine::Vec3(0.1f));
        pile->SetPos(copy, c.index);
        ExpectNear(copy.GetTransform().LocalPosition(), c.place);
        EXPECT_EQ(copy.GetTransform().LocalScale(), Engine::Vectors::One); // a shrunk copy comes back full size
    }
}

TEST_F(PileFixture, AGridBelowOneIsReportedAndCountsAsOne) {
    Engine::ScopedLogCapture log;
    SetField(config, "_Grid", std::array<std::int32_t, 2>{0, 3});
    // SetField merely stores the value; the check that reports a bad grid runs in OnEnable, called
    // by hand because this config is a plain fixture member.
    config.OnEnable(); // as when the asset is loaded
    EXPECT_TRUE(
        log.Contains("VisualiserConfig \"Pile\": _Grid must be at least 1 on both axes (is 0, 3); 1 is used instead"));
    MakePile();
    Engine::GameObject& copy = world.CreateGameObject("Copy", back->GetTransform());
    // With the 0 read as 1, a layer holds 1 x 3 copies. Index 4 is then layer 4 / 3 = 1 and row 4
    // % 3 = 1, which also shows that the zero is not used as a divisor.
    pile->SetPos(copy, 4); // one per row: the fifth copy in the second layer's second row
    ExpectNear(copy.GetTransform().LocalPosition(), {0, 0.2f, 0.25f});
}

TEST_F(PileFixture, JitterStaysWithinItsBoundsInCells) {
    // Offsets are fractions of a cell, not world units: x may move by 0.5 * 0.3 = 0.15 either way
    // and y by up to 1 * 0.2. On z both bounds are 0.25, so the shift is a fixed 0.25 * 0.25 =
    // 0.0625.
    SetField(config, "_MinOffset", Engine::Vec3(-0.5f, 0, 0.25f));
    SetField(config, "_MaxOffset", Engine::Vec3(0.5f, 1, 0.25f));
    MakePile();
    Engine::GameObject& copy = world.CreateGameObject("Copy", back->GetTransform());
    for (int draw = 0; draw < 200; ++draw) {
        pile->SetPos(copy, 3); // cell (0.3, 0, 0.25)
        Engine::Vec3 at = copy.GetTransform().LocalPosition();
        EXPECT_GE(at.x, 0.3f - 0.15f - 1e-5f);
        EXPECT_LE(at.x, 0.3f + 0.15f + 1e-5f);
        EXPECT_GE(at.y, -1e-5f);
        EXPECT_LE(at.y, 0.2f + 1e-5f);
        EXPECT_NEAR(at.z, 0.25f + 0.0625f, 1e-5f);
    }
}

TEST_F(PileFixture, RandomMirrorNegatesTheAnglesOfAboutHalfTheCopies) {
    SetField(config, "_Rotation", Engine::Vec3(0, 30, 0));
    Engine::Quat configured = Engine::FromEuler({0, 30, 0});
    Engine::Quat mirrored = Engine::FromEuler({0, -30, 0});
    // A quaternion and its negative stand for the same rotation, hence the absolute value. The two
    // candidates lie 60 degrees apart, a dot product of about 0.87, so a copy cannot match both.
    auto same = [](Engine::Quat a, Engine::Quat b) { return std::abs(glm::dot(a, b)) > 0.9999f; };
    for (bool mirror : {false, true}) {
        SCOPED_TRACE(mirror);
        SetField(config, "_RandomMirror", mirror);
        // A new pile for each setting, made after the config has been changed.
        MakePile();
        Engine::GameObject& copy = world.CreateGameObject("Copy", back->GetTransform());
        int negated = 0;
        for (int draw = 0; draw < 400; ++draw) {
            pile->SetPos(copy, 0);
            Engine::Quat rotation = copy.GetTransform().LocalRotation();
            bool isMirrored = same(rotation, mirrored);
            EXPECT_TRUE(isMirrored || same(rotation, configured));
            negated += isMirrored;
        }
        if (mirror) {
            // An even chance gives 200 of 400 with a standard deviation of 10, so these limits lie
            // five deviations out and a chance failure is very unlikely.
            EXPECT_GT(negated, 150);
            EXPECT_LT(negated, 250);
        } else {
            EXPECT_EQ(negated, 0);
        }
    }
}

TEST_F(PileFixture, EachAddedItemShowsACopyAtTheNextPlaceOfThePile) {
    MakePile();
    EXPECT_EQ(Shown("ArrowCopy"), 0);    // the pools start hidden
    pile->Activate(TypeItems::Arrow, 3); // one more than the pool holds: it grows
    pile->Activate(TypeItems::BigAxe, 2);
    ASSERT_EQ(pile->Pile().size(), 5u);
    EXPECT_EQ(Shown("ArrowCopy"), 3);
    EXPECT_EQ(Shown("AxeCopy"), 2);
    // Places are numbered across kinds in order of arrival: the arrows hold 0 to 2 and the axes go
    // on with 3 and 4.
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pile->Pile()[i]->Parent(), back);
        ExpectNear(pile->Pile()[i]->GetTransform().LocalPosition(), GridPlace(i));
    }
}

TEST_F(PileFixture, RemovingMovesTheTopCopyOfThePileIntoTheGap) {
    MakePile(4);
    pile->Activate(TypeItems::Arrow, 3);
    pile->Activate(TypeItems::BigAxe, 2);
    auto before = PileObjects();
    pile->Deactivate(TypeItems::Arrow, 1);
    EXPECT_FALSE(before[2]->ActiveSelf()); // the arrow shown last is hidden
    // The pile was arrow, arrow, arrow, axe, axe. The gap at 2 is filled by the last entry, so
    // before[4] now lies below before[3] and just one copy had to move.
    EXPECT_EQ(PileObjects(), (std::vector<Engine::GameObject*>{before[0], before[1], before[4], before[3]}));
    ExpectNear(before[4]->GetTransform().LocalPosition(), GridPlace(2));
    // The axe shown last is the one taken, wherever it lies now.
    pile->Deactivate(TypeItems::BigAxe, 1);
    // before[4] was shown last and is taken from place 2, although before[3] lies above it.
    // before[3] then drops into that gap.
    EXPECT_EQ(PileObjects(), (std::vector<Engine::GameObject*>{before[0], before[1], before[3]}));
    ExpectNear(before[3]->GetTransform().LocalPosition(), GridPlace(2));
    // A removed copy that is itself the top one just leaves.
    pile->Activate(TypeItems::Arrow, 1);
    Engine::GameObject* top = PileObjects().back();
    pile->Deactivate(TypeItems::Arrow, 1);
    EXPECT_FALSE(top->ActiveSelf());
    EXPECT_EQ(PileObjects(), (std::vector<Engine::GameObject*>{before[0], before[1], before[3]}));
    ExpectNear(before[3]->GetTransform().LocalPosition(), GridPlace(2));
}

TEST_F(PileFixture, AFullPileCountsFurtherItemsAndShowsThemAsRoomComesFree) {
    // Five places for 14 items: the four arrows take four, one axe takes the fifth and nine axes
    // wait as a bare count.
    SetField(config, "_MaxShown", std::int32_t{5});
    MakePile();
    pile->Activate(TypeItems::Arrow, 4);
    pile->Activate(TypeItems::BigAxe, 10);
    EXPECT_EQ(pile->Pile().size(), 5u);
    EXPECT_EQ(Shown("ArrowCopy"), 4);
    EXPECT_EQ(Shown("AxeCopy"), 1);
    EXPECT_EQ(pile->Unshown(TypeItems::BigAxe), 9);

    // Spent arrows make room for the waiting axes.
    pile->Deactivate(TypeItems::Arrow, 4);
    EXPECT_EQ(Shown("ArrowCopy"), 0);
    EXPECT_EQ(Shown("AxeCopy"), 5);
    // Four places came free, so four of the nine waiting axes were given copies.
    EXPECT_EQ(pile->Unshown(TypeItems::BigAxe), 5);
    for (int i = 0; i < 5; ++i) ExpectNear(pile->Pile()[i]->GetTransform().LocalPosition(), GridPlace(i));

    // Axes spent go from the unshown ones first: the pile stays full while it can.
    pile->Deactivate(TypeItems::BigAxe, 6);
    EXPECT_EQ(Shown("AxeCopy"), 4);
    EXPECT_EQ(pile->Unshown(TypeItems::BigAxe), 0);
    pile->Deactivate(TypeItems::BigAxe, 4);
    EXPECT_TRUE(pile->Pile().empty());
    EXPECT_EQ(Children("AxeCopy"), 5) << "no more copies were ever made than the pile shows";
}

TEST_F(PileFixture, AThrownOffPileForgetsTheItemsItDidNotShow) {
    SetField(config, "_MaxShown", std::int32_t{3});
    MakePile();
    pile->Activate(TypeItems::Arrow, 7);
    pile->ClearAnimated();
    // Four of the seven arrows were waiting. If that count outlived the throw, later changes to
    // the pile would bring up items the hero has lost.
    EXPECT_EQ(pile->Unshown(TypeItems::Arrow), 0);
    // 1.2 s, enough for the scatter to finish and free its copies.
    for (int i = 0; i < 60; ++i) world.Step(0.02f);
    pile->Activate(TypeItems::Arrow, 2);
    EXPECT_EQ(pile->Pile().size(), 2u);
}

TEST_F(PileFixture, AKindWithoutASectionShowsAndRemovesNothing) {
    MakePile();
    pile->Activate(TypeItems::Arrow, 1);
    pile->Activate(TypeItems::Sword, 2);
    // Swords have no section, so neither call may disturb the arrow already shown.
    pile->Deactivate(TypeItems::Sword, 1);
    EXPECT_EQ(pile->Pile().size(), 1u);
    EXPECT_EQ(Shown("ArrowCopy"), 1);
}

TEST_F(PileFixture, RemovingMoreThanThePileShowsOfAKindTakesOnlyWhatIsThere) {
    // Items given in scene data, or a ClearAll that told nobody, leave the pile
    // with fewer copies than the inventory removes.
    MakePile();
    pile->Deactivate(TypeItems::Arrow, 1); // empty pile
    pile->Activate(TypeItems::Arrow, 1);
    pile->Activate(TypeItems::BigAxe, 2);
    // Asks for three arrows where one is shown. The shortfall is dropped, not taken from the axes,
    // and the last axe moves into the arrow's place.
    pile->Deactivate(TypeItems::Arrow, 3);
    EXPECT_EQ(Shown("ArrowCopy"), 0);
    EXPECT_EQ(Shown("AxeCopy"), 2);
    ASSERT_EQ(pile->Pile().size(), 2u);
    for (int i = 0; i < 2; ++i) ExpectNear(pile->Pile()[i]->GetTransform().LocalPosition(), GridPlace(i));
}

TEST_F(PileFixture, ClearAnimatedScattersEveryCopyAndHidesThemAllWhenItEnds) {
    MakePile();
    pile->Activate(TypeItems::Arrow, 2);
    pile->Activate(TypeItems::BigAxe, 1);
    auto copies = PileObjects();
    Engine::Vec3 start = copies[0]->GetTransform().Position();
    pile->ClearAnimated();
    EXPECT_TRUE(pile->Pile().empty());
    // One scatter runs for each copy, so the number matches the three that were on the pile.
    EXPECT_EQ(pile->RunningScatters(), 3);
    for (auto* copy : copies) EXPECT_EQ(copy->Parent(), nullptr); // flying in world space
    StepFrames(world, 25);                                        // half a second
    Engine::Transform& t = copies[0]->GetTransform();
    EXPECT_GT(t.Position().y, start.y + 2.0f);
    // The expected size is about 0.42. Each axis loses 2 / sqrt(3) per second, which is the scale
    // vector (1, 1, 1), of length sqrt(3), shrinking by 2 per second; it reaches zero after
    // sqrt(3) / 2 s.
    EXPECT_NEAR(t.LocalScale().x, 1.0f - 2 * 0.5f / std::sqrt(3.0f), 0.03f);
    EXPECT_TRUE(copies[0]->ActiveSelf());
    // 1.1 s in total, past the end of the shrinking.
    StepFrames(world, 30);
    EXPECT_EQ(pile->RunningScatters(), 0);
    EXPECT_EQ(t.LocalScale(), Engine::Vec3(0)); // shrunk away after about 0.87 s
    for (auto* copy : copies) {
        EXPECT_FALSE(copy->ActiveSelf());
        EXPECT_EQ(copy->Parent(), back); // back on the pile's root, where the scatter left it
    }
}

TEST_F(PileFixture, TwoClearAnimatedCallsHideTheCopiesOnlyWhenTheLastScatterEnds) {
    MakePile();
    pile->Activate(TypeItems::Arrow, 2);
    pile->ClearAnimated();
    pile->ClearAnimated(); // nothing left in the pile: starts nothing
    EXPECT_EQ(pile->RunningScatters(), 2);
    StepFrames(world, 20);
    // Items arriving during the scatter join the new pile and scatter again.
    pile->Activate(TypeItems::BigAxe, 1);
    EXPECT_EQ(PileObjects().size(), 1u);
    pile->ClearAnimated();
    // The first scatters are now 55 frames (1.1 s) old and finished, the axe's is 35 frames (0.7
    // s) old.
    StepFrames(world, 35); // the first scatters have ended, the second has not
    EXPECT_EQ(pile->RunningScatters(), 1);
    // The arrows have shrunk to nothing but remain active: hiding waits for the last running
    // scatter and then takes in the copies of both throws.
    EXPECT_EQ(Shown("ArrowCopy"), 2);
    EXPECT_EQ(Shown("AxeCopy"), 1);
    StepFrames(world, 20);
    EXPECT_EQ(pile->RunningScatters(), 0);
    EXPECT_EQ(Shown("ArrowCopy"), 0);
    EXPECT_EQ(Shown("AxeCopy"), 0);
}

TEST_F(PileFixture, ItemsAddedDuringAScatterAreHiddenWithItsEndAndThePileStartsAfresh) {
    MakePile(4);
    pile->Activate(TypeItems::Arrow, 1);
    pile->ClearAnimated();
    StepFrames(world, 10);
    pile->Activate(TypeItems::Arrow, 2);
    // A scattering copy no longer belongs to the pile, so it can't make up for the missing three.
    pile->Deactivate(TypeItems::Arrow, 5); // only the two in the pile; the scattering one flies on
    EXPECT_EQ(Shown("ArrowCopy"), 1);
    pile->Activate(TypeItems::Arrow, 2);
    // Brings the scatter to 55 frames. Its end hides the two arrows added meanwhile as well and
    // empties the pile, so a caller can't count on items added in flight staying visible.
    StepFrames(world, 45);
    EXPECT_EQ(Shown("ArrowCopy"), 0);
    EXPECT_TRUE(pile->Pile().empty());
    // Every copy is hidden and free again: the next items reuse them once each.
    pile->Activate(TypeItems::Arrow, 3);
    auto copies = PileObjects();
    // Sorting puts equal pointers side by side, so adjacent_find reports any copy handed out
    // twice. That would happen if the clean-up returned a copy to its pool more than once.
    std::sort(copies.begin(), copies.end());
    EXPECT_EQ(std::adjacent_find(copies.begin(), copies.end()), copies.end());
    for (int i = 0; i < 3; ++i) ExpectNear(pile->Pile()[i]->GetTransform().LocalPosition(), GridPlace(i));
}

TEST_F(PileFixture, DisablingThePileDuringAScatterEndsItAndTheNextScatterStillCleansUp) {
    MakePile();
    pile->Activate(TypeItems::Arrow, 2);
    pile->ClearAnimated();
    StepFrames(world, 10);
    // Switching the hero off must end the scatter itself, because no frame will run it to its end.
    // The copies are then hidden without having finished their flight.
    hero->SetActive(false);
    hero->SetActive(true);
    EXPECT_EQ(pile->RunningScatters(), 0);
    EXPECT_EQ(Shown("ArrowCopy"), 0);
    // The copies left where they fell come back onto the pile.
    pile->Activate(TypeItems::Arrow, 2);
    for (int i = 0; i < 2; ++i) {
        // The interrupted copies had been detached from the back, so showing them again has to
        // restore both their parent and their local place.
        EXPECT_EQ(pile->Pile()[i]->Parent(), back);
        ExpectNear(pile->Pile()[i]->GetTransform().LocalPosition(), GridPlace(i));
    }
    pile->ClearAnimated();
    // A full scatter after the interrupted one: if the disable had left a wrong running count, its
    // end would not be recognised and the arrows would stay visible.
    StepFrames(world, 55);
    EXPECT_EQ(Shown("ArrowCopy"), 0);
}

TEST_F(PileFixture, TheDisplaysWithoutBehaviourReportItAndShowNothing) {
    Engine::ScopedLogCapture log;
    // These displays get the same sections and root as the stack, so the absence of visible copies
    // comes from their calls and not from missing data.
    auto& interpolator = MakeDisplay<Items::VisualAnimatorInterpolator>();
    interpolator.Activate(TypeItems::Arrow, 1);
    auto& orbital = MakeDisplay<Items::VisualAnimatorOrbital>();
    orbital.Deactivate(TypeItems::Arrow, 1);
    EXPECT_TRUE(log.Contains("VisualAnimatorInterpolator.Activate is not implemented (on Hero)"));
    EXPECT_TRUE(log.Contains("VisualAnimatorOrbital.Deactivate is not implemented (on Hero)"));
    EXPECT_EQ(Shown("ArrowCopy"), 0);
}
