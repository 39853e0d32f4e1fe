/*
 * Runs the hint through a game's start: it shows and sweeps the hand, a drag on the joystick hides
 * it, and the saved record decides whether a later game shows it again. DragHintRig hangs the hint
 * on the canvas of a JoystickRig, so that Hold and Release act as the player's finger while Frames
 * moves time on.
 */
#include "game/player/DragHint.hpp"

#include "engine/ui/RectTransform.hpp"
#include "tests/game/player/JoystickRig.hpp"
#include "tests/game/player/PlayerTestSupport.hpp"

#include <gtest/gtest.h>

using PlayerTest::SetField;

namespace {

// The hint as the level holds it: an element of the overlay carrying the DragHint, with the hand below it.
struct DragHintRig {
    Engine::World world;
    PlayerTest::JoystickRig stick{world};
    Engine::GameObject& hint;
    Engine::RectTransform& hand;
    Player::DragHint& component;

    // The joystick rig must come before the hint, since it creates the scene and the canvas that
    // the hint is placed under.
    explicit DragHintRig(const std::string& savedRecord = "")
        : hint(world.CreateGameObject("DragHint", stick.canvas.GetTransform())),
          hand(world.CreateGameObject("Hand", hint.GetTransform()).AddComponent<Engine::RectTransform>()),
          component(Make(hint, hand, savedRecord)) {}

    // The hint stays inactive until its fields and any record are in, so that activation finds
    // them set.
    static Player::DragHint& Make(Engine::GameObject& hint, Engine::RectTransform& hand, const std::string& record) {
        hint.SetActive(false);
        hand.SetAnchoredPosition({-80, 0});
        auto& component = hint.AddComponent<Player::DragHint>();
        SetField(component, "hint", Engine::Ref<Engine::GameObject>(hint));
        SetField(component, "hand", Engine::Ref<Engine::RectTransform>(hand));
        SetField(component, "sweep", Engine::Vec2(160, 0));
        SetField(component, "period", 1.0f);
        if (!record.empty()) component.LoadData(record); // as the save manager hands it over before the first frame
        hint.SetActive(true);
        return component;
    }
    void Frames(int count) {
        // At 0.05 a frame, 20 frames cover the period of 1 set in Make.
        for (int i = 0; i < count; ++i) world.Step(0.05f);
    }
};

} // namespace

TEST(DragHint, ANewGameShowsTheSweepingHandUntilTheFirstDragAndSavesThatDrag) {
    DragHintRig rig;
    rig.Frames(1);
    EXPECT_TRUE(rig.hint.ActiveSelf());
    float leftmost = 1e9f, rightmost = -1e9f;
    for (int i = 0; i < 20; ++i) { // one whole period
        rig.Frames(1);
        leftmost = std::min(leftmost, rig.hand.AnchoredPosition().x);
        rightmost = std::max(rightmost, rig.hand.AnchoredPosition().x);
        EXPECT_FLOAT_EQ(rig.hand.AnchoredPosition().y, 0);
    }
    // The hand starts at -80 and sweeps 160, so it should reach 80. It is sampled only once a
    // frame, hence a tolerance for both ends.
    EXPECT_NEAR(leftmost, -80, 10) << "the sweep starts at the hand's place";
    EXPECT_NEAR(rightmost, 80, 1) << "and ends the sweep's length further";
    EXPECT_TRUE(rig.hint.ActiveSelf()) << "a touch that does not move yet is no drag";

    rig.stick.Hold({0.5f, 0});
    rig.Frames(1);
    EXPECT_FALSE(rig.hint.ActiveSelf()) << "the first drag ends the hint";
    EXPECT_TRUE(rig.component.Dragged());
    rig.stick.Release();
    rig.Frames(3);
    EXPECT_FALSE(rig.hint.ActiveSelf()) << "and it does not come back";
    EXPECT_NE(rig.component.SaveData().find("true"), std::string::npos) << rig.component.SaveData();
}

TEST(DragHint, AGameThatWasDraggedBeforeNeverShowsTheHintAndOneThatWasNotShowsItAgain) {
    std::string dragged, untouched;
    {
        DragHintRig rig;
        rig.Frames(1);
        // Taken after a frame but before any drag, so it is the record of a player who quit early.
        // Both records are strings and outlive this rig's world.
        untouched = rig.component.SaveData();
        rig.stick.Hold({0, 1});
        rig.Frames(1);
        dragged = rig.component.SaveData();
    }
    DragHintRig again(dragged);
    again.Frames(1);
    EXPECT_FALSE(again.hint.ActiveSelf()) << "the saved drag hides the hint from the first frame";

    DragHintRig quitEarly(untouched);
    quitEarly.Frames(1);
    EXPECT_TRUE(quitEarly.hint.ActiveSelf()) << "a game quit before any drag shows the hint again";
}
