// The pause menu on the shipped level, run headless: the button and Escape
// open it; while open no game time passes and no finger reaches the joystick;
// its switches are kept across a restart, a damaged one falls back to on; the
// moments a player feels vibrate where the device can.
#include "tests/scenarios/LevelRun.hpp"

#include "engine/audio/AudioSystem.hpp"
#include "engine/base/Files.hpp"
#include "engine/platform/Application.hpp"
#include "engine/platform/Vibration.hpp"
#include "engine/ui/Text.hpp"
#include "game/combat/BossHealth.hpp"
#include "game/level/PauseMenu.hpp"
#include "game/player/FloatingJoystick.hpp"
#include "game/trade/Gate.hpp"
#include "game/trade/Trader.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using App::TimelineEventType;
using ScenarioTest::kFrame;

// Stands in for a device's motor: each call adds its duration to the caller's list, so tests can
// check how many pulses came, how long they were and in what order.
struct RecordingMotor : Engine::VibrationMotor {
    explicit RecordingMotor(std::vector<int>& pulses) : pulses(pulses) {}
    void Vibrate(int milliseconds) override { pulses.push_back(milliseconds); }
    // Held by reference, not owned: the list must outlive the motor, and so the run whose world
    // holds the motor.
    std::vector<int>& pulses;
};

struct MenuRun : ScenarioTest::LevelRun {
    using ScenarioTest::LevelRun::LevelRun;

    Engine::World& World() { return session.GetWorld(); }
    PauseMenu& Menu() { return *At("PauseMenu").GetComponent<PauseMenu>(); }
    // The text comes from the child named "Label" under the named object. Nothing is checked for
    // null on the way, so this works only for objects that have such a child with a Text on it.
    std::string Label(std::string_view name) {
        return At(name).GetTransform().Find("Label")->GetGameObject().GetComponent<Engine::Text>()->GetText();
    }
    // Both axes of the one shared joystick instance; a zero vector means that no finger is
    // steering.
    Engine::Vec2 StickDeflection() {
        auto* stick = Game::ControlSystem::FloatingJoystick::Instanse();
        return {stick->HorizontalAxis(), stick->VerticalAxis()};
    }
    // A motor that records its pulses, as a phone's browser would feel them.
    void FitMotor(std::vector<int>& pulses) {
        World().System<Engine::Vibration>().SetMotor(std::make_unique<RecordingMotor>(pulses));
    }
};

TEST(PauseMenu, WhileOpenNoGameTimePassesAndNoFingerReachesTheJoystick) {
    // Declared before the run, so it is destroyed after it and the run has its folder to the end.
    TestSupport::TempFolder folder;
    MenuRun run(folder);
    ASSERT_FALSE(run.session.Start().has_value());
    run.Seconds(1);
    EXPECT_FALSE(run.At("PausePanel").ActiveSelf());

    // A finger steering the hero when the menu opens lets go of the stick.
    const Engine::Vec2 middle(App::kHeadlessScreenWidth / 2.0f, App::kHeadlessScreenHeight / 2.0f);
    run.Pointer(TimelineEventType::PointerDown, middle);
    // One frame between press and drag, so that the joystick meets the finger at the middle before
    // it moves.
    run.Seconds(kFrame);
    run.Pointer(TimelineEventType::PointerMove, middle + Engine::Vec2(0, 90));
    run.Seconds(0.5f);
    // The stick must really be deflected here, or the zero expected after Escape would prove
    // nothing.
    ASSERT_GT(glm::length(run.StickDeflection()), 0.5f);
    run.Press(Engine::KeyCode::Escape);
    ASSERT_TRUE(run.Menu().IsOpen());
    EXPECT_TRUE(run.At("PausePanel").ActiveSelf());
    EXPECT_EQ(run.StickDeflection(), Engine::Vec2(0));

    // A reference, so later reads show the live clock, while the next three values are copies to
    // compare against.
    const Engine::Time& time = run.World().GetTime();
    const double now = time.Now();
    const auto steps = time.PhysicsStepCount();
    const Engine::Vec3 hero = run.HeroPosition();
    run.Pointer(TimelineEventType::PointerMove, middle + Engine::Vec2(90, 0)); // the old finger moves on
    run.Seconds(0.5f);
    run.Pointer(TimelineEventType::PointerUp, middle + Engine::Vec2(90, 0));
    run.Pointer(TimelineEventType::PointerDown, middle + Engine::Vec2(0, -200)); // a new one on the dim
    run.Seconds(kFrame);
    run.Pointer(TimelineEventType::PointerMove, middle + Engine::Vec2(-120, -200));
    run.Seconds(2);
    EXPECT_EQ(run.StickDeflection(), Engine::Vec2(0));
    run.Pointer(TimelineEventType::PointerUp, middle + Engine::Vec2(-120, -200));
    run.Seconds(kFrame);
    // Exact equality is meant, even for floating point: with time standing nothing is added to the
    // clock, so a single counted frame would fail this.
    EXPECT_EQ(time.Now(), now);
    EXPECT_EQ(time.PhysicsStepCount(), steps);
    EXPECT_EQ(run.HeroPosition(), hero);
    EXPECT_FALSE(run.World().System<Engine::Application>().IsPaused()) << "an in-game pause, not the application's";

    run.Tap("PauseResume");
    EXPECT_FALSE(run.Menu().IsOpen());
    EXPECT_FALSE(run.At("PausePanel").ActiveSelf());
    run.Seconds(0.5f);
    // Half a second of frames has run since the menu closed; asking for 0.4 leaves room for frame
    // rounding.
    EXPECT_GT(time.Now(), now + 0.4);
    EXPECT_GT(time.PhysicsStepCount(), steps);
}

TEST(PauseMenu, TheButtonAndEscapeOpenItAndTheTimeScaleComesBackAsTheDeveloperKeysLeftIt) {
    TestSupport::TempFolder folder;
    MenuRun run(folder);
    ASSERT_FALSE(run.session.Start().has_value());
    run.Seconds(0.5f);
    Engine::Time& time = run.World().GetTime();

    // A finger that goes down on the button and slides off it opens nothing and steers nothing.
    auto corners = run.At("PauseButton").GetComponent<Engine::RectTransform>()->WorldCorners();
    // The midpoint of two opposite corners is the button's centre: corners at (100, 200) and (180,
    // 260) would give (140, 230).
    const Engine::Vec2 onButton = (Engine::Vec2(corners[0]) + Engine::Vec2(corners[2])) * 0.5f;
    run.Pointer(TimelineEventType::PointerDown, onButton);
    run.Seconds(kFrame);
    // The drag ends 150 to the left and the finger lifts there, so a press that merely began on
    // the button must not count as a tap.
    run.Pointer(TimelineEventType::PointerMove, onButton - Engine::Vec2(150, 0));
    run.Seconds(0.3f);
    EXPECT_EQ(run.StickDeflection(), Engine::Vec2(0));
    run.Pointer(TimelineEventType::PointerUp, onButton - Engine::Vec2(150, 0));
    run.Seconds(kFrame);
    EXPECT_FALSE(run.Menu().IsOpen());

    run.Tap("PauseButton");
    EXPECT_TRUE(run.Menu().IsOpen());
    EXPECT_EQ(time.TimeScale(), 0);
    run.Press(Engine::KeyCode::Escape);
    EXPECT_FALSE(run.Menu().IsOpen());
    EXPECT_EQ(time.TimeScale(), 1);

    run.Press(Engine::KeyCode::R); // the developer key: three times as fast
    ASSERT_EQ(time.TimeScale(), 3);
    // The speed is 3 when the menu opens and shows 0 while it is open. E then asks for 1, which
    // shows only after closing. A menu that simply put back the 3 it found on opening would fail
    // the last check.
    run.Press(Engine::KeyCode::Escape);
    EXPECT_EQ(time.TimeScale(), 0);
    run.Press(Engine::KeyCode::E); // normal speed, asked for while the menu is open
    EXPECT_EQ(time.TimeScale(), 0) << "the menu keeps time standing";
    run.Press(Engine::KeyCode::Escape);
    EXPECT_EQ(time.TimeScale(), 1) << "the speed asked for while it was open";
}

TEST(PauseMenu, HowToPlayShowsItsPageAndBackReturnsToTheSwitches) {
    TestSupport::TempFolder folder;
    MenuRun run(folder);
    ASSERT_FALSE(run.session.Start().has_value());
    run.Seconds(0.5f);
    run.Tap("PauseButton");
    run.Tap("PauseHowToPlay");
    EXPECT_TRUE(run.At("HowToPlayPage").ActiveSelf());
    // Asked through the hierarchy, because a button can be hidden by an inactive parent while its
    // own flag stays on.
    EXPECT_FALSE(run.At("PauseResume").ActiveInHierarchy());
    run.Tap("HowToPlayBack");
    EXPECT_FALSE(run.At("HowToPlayPage").ActiveSelf());
    EXPECT_TRUE(run.At("PauseResume").ActiveInHierarchy());
    // Closed on the picture page, it opens again on the switches.
    run.Tap("PauseHowToPlay");
    // The first Escape closes the menu from the picture page, the second opens it again.
    run.Press(Engine::KeyCode::Escape);
    run.Press(Engine::KeyCode::Escape);
    EXPECT_TRUE(run.At("PauseResume").ActiveInHierarchy());
}

// Three runs share one folder, and the first two end with their scope before the next starts, so a
// later run can know the switches only from what was stored there. The pulse list is declared
// outside them because the motors write to it.
TEST(PauseMenu, EverySwitchIsKeptAcrossARestart) {
    TestSupport::TempFolder folder;
    std::vector<int> pulses;
    {
        MenuRun run(folder);
        ASSERT_FALSE(run.session.Start().has_value());
        run.Seconds(0.5f);
        run.Tap("PauseButton");
        EXPECT_FALSE(run.At("PauseVibration").ActiveSelf()) << "nothing here can vibrate";
        // The menu is closed, given a motor and opened again, since the vibration button is
        // expected to appear on an opening that finds a motor.
        run.Press(Engine::KeyCode::Escape);
        run.FitMotor(pulses);
        run.Tap("PauseButton");
        ASSERT_TRUE(run.At("PauseVibration").ActiveSelf());
        EXPECT_EQ(run.Label("PauseSound"), "Sound: on");
        EXPECT_EQ(run.Label("PauseMusic"), "Music: on");
        EXPECT_EQ(run.Label("PauseVibration"), "Vibration: on");
        for (const char* name : {"PauseSound", "PauseMusic", "PauseVibration"}) run.Tap(name);
        EXPECT_EQ(run.Label("PauseSound"), "Sound: off");
        EXPECT_FALSE(run.World().System<Engine::AudioSystem>().SoundEnabled());
        EXPECT_FALSE(run.World().System<Engine::AudioSystem>().MusicEnabled());
        EXPECT_FALSE(run.World().System<Engine::Vibration>().Enabled());
    }
    {
        MenuRun run(folder);
        ASSERT_FALSE(run.session.Start().has_value());
        // The motor belongs to one session, so each new run needs its own before the menu opens.
        run.FitMotor(pulses);
        run.Seconds(0.5f);
        EXPECT_FALSE(run.World().System<Engine::AudioSystem>().SoundEnabled());
        EXPECT_FALSE(run.World().System<Engine::AudioSystem>().MusicEnabled());
        EXPECT_FALSE(run.World().System<Engine::Vibration>().Enabled());
        run.Tap("PauseButton");
        EXPECT_EQ(run.Label("PauseSound"), "Sound: off");
        EXPECT_EQ(run.Label("PauseMusic"), "Music: off");
        EXPECT_EQ(run.Label("PauseVibration"), "Vibration: off");
        // Only sound is switched back. The last run must then find sound on and music off, which
        // neither a reset to the defaults nor a stale file would give.
        run.Tap("PauseSound");
        EXPECT_EQ(run.Label("PauseSound"), "Sound: on");
    }
    MenuRun run(folder);
    ASSERT_FALSE(run.session.Start().has_value());
    EXPECT_TRUE(run.World().System<Engine::AudioSystem>().SoundEnabled());
    EXPECT_FALSE(run.World().System<Engine::AudioSystem>().MusicEnabled());
}

TEST(PauseMenu, ADamagedSwitchFallsBackToOnWithOneLogLine) {
    TestSupport::TempFolder folder;
    // Written before the session starts, so that the start finds it. The 0 is a valid "off"
    // between two damaged values, and shows that one bad switch does not reset its neighbour.
    ASSERT_TRUE(Engine::Files::WriteAllText(folder / "settings.json",
                                            R"({"SoundEnabled": 3, "MusicEnabled": 0, "VibrationEnabled": -1})"));
    MenuRun run(folder);
    ASSERT_FALSE(run.session.Start().has_value());
    std::vector<int> pulses;
    run.FitMotor(pulses);
    run.Seconds(0.5f);
    run.Tap("PauseButton");
    EXPECT_EQ(run.Label("PauseSound"), "Sound: on");
    EXPECT_EQ(run.Label("PauseMusic"), "Music: off");
    EXPECT_EQ(run.Label("PauseVibration"), "Vibration: on");
    // Counts the log texts that contain the fragment; a text counts once however often the
    // fragment occurs in it.
    auto linesWith = [&run](std::string_view text) {
        int lines = 0;
        for (const std::string& line : run.log.Texts()) lines += line.find(text) != std::string::npos ? 1 : 0;
        return lines;
    };
    // One line for sound and one for vibration; the music's 0 is valid and adds none. Counting
    // after the menu has opened also catches a complaint repeated by then.
    EXPECT_EQ(linesWith("neither 1 nor 0"), 2);
    EXPECT_EQ(linesWith("SoundEnabled holds 3"), 1);
    EXPECT_EQ(linesWith("VibrationEnabled holds -1"), 1);
}

TEST(PauseMenu, AChestDeliveredAPurchaseAGateOpeningAndABossDownVibrateOnceEachWhileTheSwitchIsOn) {
    TestSupport::TempFolder folder;
    MenuRun run(folder);
    ASSERT_FALSE(run.session.Start().has_value());
    std::vector<int> pulses;
    run.FitMotor(pulses);
    run.Seconds(0.5f);
    EXPECT_TRUE(pulses.empty()) << "the start is no moment";
    run.Press(Engine::KeyCode::Q); // cash for the gate and the purchase

    // The event is raised directly, so no chest has to be carried to the drop zone.
    run.Chest().Delivered().Invoke();
    const auto traders = run.World().FindComponents<Trade::Trader>(*run.World().ActiveScene());
    ASSERT_FALSE(traders.empty());
    traders[0]->Trade(true);
    run.At("Gate1").GetComponent<Gate>()->OnTriggerEnter(run.At("Hero"));
    auto& boss = *run.At("GuardBoss1").GetComponent<BossHealth>();
    // The loop walks a copy of the sections, so whatever a hit does to the boss's own list cannot
    // disturb it. Each section is hit with its own weapon kind.
    for (const HealthBoss& section : std::vector<HealthBoss>(boss.healths)) boss.TakeDamage(1000, section.typeItems);
    boss.TakeDamage(1, boss.healths.front().typeItems); // a boss already down is no new moment
    // Comparing the whole list checks lengths, order and count together: 40 for the chest, 30 for
    // the purchase, 80 for the gate and 150 for the boss. A second pulse from the extra hit would
    // make it five entries.
    EXPECT_EQ(pulses, (std::vector<int>{40, 30, 80, 150}));

    // The same event that gave a pulse above now gives none, so the count stays at four.
    run.World().System<Engine::Vibration>().SetEnabled(false);
    run.Chest().Delivered().Invoke();
    EXPECT_EQ(pulses.size(), 4u);
}

} // namespace
