/*
 * Checks how window events, keyboard keys and added sources reach a session. The first test feeds
 * a window source from a plain list and records what it delivers. The second puts a keyboard stick
 * around such a source in a real session and compares the order of the pointer events. The third
 * adds a source that asks for a quit, to show when sources stop being called. The tests with a
 * session step it by calling Frame themselves, after Start has succeeded.
 */
#include "app/GameSession.hpp"
#include "app/KeyboardStickSource.hpp"
#include "app/WindowEvents.hpp"
#include "game/persistence/SaveManager.hpp"
#include "tests/support/TempFolder.hpp"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace {

using App::TimelineEvent;
using App::TimelineEventType;
using Engine::WindowEventKind;

// The window's events as a host hands them over, and what reaches the session.
struct WindowRun {
    std::vector<Engine::WindowEvent> pending;
    std::vector<TimelineEventType> delivered;
    // Both callbacks hold this object's address, so it must stay in place and outlive the source.
    // Taking the events with exchange leaves pending empty, as a host does that hands over each
    // event once.
    App::WindowEventSource Source(bool fixedFrames) {
        return App::WindowEventSource(
            [this](std::vector<Engine::WindowEvent>& out) { out = std::exchange(pending, {}); },
            [this](const TimelineEvent& event) { delivered.push_back(event.type); }, fixedFrames);
    }
};

// A headless run of a small scene.
App::Options SaveRunOptions(const TestSupport::TempFolder& folder) {
    // Sets no length for the run, since the tests here decide how many frames there are.
    App::Options options;
    options.headless = true;
    options.dataDir = folder.Path().string();
    options.sceneFile = std::string(GAME_TEST_DATA_DIR) + "/scenes/SaveRun.json";
    return options;
}

} // namespace

TEST(WindowEventSource, FocusPausesAndResumesUnlessEveryFrameHasAGivenLength) {
    // Five window events, all delivered in one go. With free frames, losing the focus and hiding
    // the page each become a Pause and regaining the focus a Resume. With fixed frames those three
    // vanish, which leaves the pointer press and the quit.
    const std::vector<WindowEventKind> kinds = {WindowEventKind::PointerDown, WindowEventKind::FocusLost,
                                                WindowEventKind::FocusGained, WindowEventKind::PageHidden,
                                                WindowEventKind::CloseRequested};
    struct Case {
        bool fixedFrames;
        std::vector<TimelineEventType> delivered;
    };
    for (const Case& c : {Case{false,
                               {TimelineEventType::PointerDown, TimelineEventType::Pause, TimelineEventType::Resume,
                                TimelineEventType::Pause, TimelineEventType::Quit}},
                          Case{true, {TimelineEventType::PointerDown, TimelineEventType::Quit}}}) {
        WindowRun run;
        App::WindowEventSource source = run.Source(c.fixedFrames);
        for (WindowEventKind kind : kinds) run.pending.push_back({kind, Engine::Vec2(0), Engine::KeyCode::None});
        source.DeliverPending();
        EXPECT_EQ(run.delivered, c.delivered) << "fixed frames: " << c.fixedFrames;
        source.DeliverPending(); // each event once
        EXPECT_EQ(run.delivered.size(), c.delivered.size());
    }
}

// The keyboard stick's finger joins the frame where its key came, so a real finger's events keep their place around it.
TEST(KeyboardStickSource, AKeyAndAFingerInOneFrameReachTheGameInTheOrderTheyCame) {
    // The static save state may be left over from another test in this process, so it is cleared
    // before the session is built.
    Game::SaveLoadSystem::SaveManager::ResetProcessState();
    TestSupport::TempFolder folder;
    App::GameSession session(SaveRunOptions(folder));
    ASSERT_FALSE(session.Start().has_value());
    Engine::Input& input = session.GetWorld().System<Engine::Input>();
    // The key press falls between the finger's press and move, and its release between the move
    // and the lift. A stick that handled its keys before or after the other events would give a
    // different order.
    std::vector<Engine::WindowEvent> pending = {{WindowEventKind::PointerDown, {600, 300}, Engine::KeyCode::None},
                                                {WindowEventKind::KeyDown, {0, 0}, Engine::KeyCode::W},
                                                {WindowEventKind::PointerMove, {620, 300}, Engine::KeyCode::None},
                                                {WindowEventKind::KeyUp, {0, 0}, Engine::KeyCode::W},
                                                {WindowEventKind::PointerUp, {620, 300}, Engine::KeyCode::None}};
    // The stick source builds its inner window source through the factory passed last. The factory
    // receives the callback that events must go through, so keys can become stick movements at the
    // point where they arrive.
    session.AddInputSource(std::make_unique<App::KeyboardStickSource<App::WindowEventSource>>(
        session.Keyboard(), input, [&session](const TimelineEvent& event) { session.Deliver(event); },
        [&pending](App::InputSource::Deliver through) {
            return App::WindowEventSource(
                [&pending](std::vector<Engine::WindowEvent>& out) { out = std::exchange(pending, {}); },
                std::move(through), false);
        }));
    // A single frame takes in all five events, so their order cannot come from frame boundaries.
    session.Frame(1.0f / 60);

    using Seen = std::tuple<Engine::PointerPhase, int, Engine::Vec2>;
    const int finger = 0, stick = App::KeyboardStick::kPointerId;
    // The stick's finger goes down at (200, 200), and W drags it by kDragDistance along y. It is
    // lifted at the dragged position, not where it was pressed.
    const Engine::Vec2 press(200, 200), up = press + Engine::Vec2(0, App::KeyboardStick::kDragDistance);
    // Five window events become six pointer events: pressing W yields a Down and a Move of the
    // stick, releasing it yields one Up, and the real finger keeps its own three.
    const std::vector<Seen> expected = {{Engine::PointerPhase::Down, finger, {600, 300}},
                                        {Engine::PointerPhase::Down, stick, press},
                                        {Engine::PointerPhase::Move, stick, up},
                                        {Engine::PointerPhase::Move, finger, {620, 300}},
                                        {Engine::PointerPhase::Up, stick, up},
                                        {Engine::PointerPhase::Up, finger, {620, 300}}};
    // Copied into tuples so that phase, pointer and position are compared together and in
    // sequence.
    std::vector<Seen> seen;
    for (const Engine::PointerEvent& event : input.PointerEvents())
        seen.emplace_back(event.phase, event.pointerId, event.position);
    EXPECT_EQ(seen, expected);
    EXPECT_FALSE(session.Quit().has_value());
}

namespace {

// Counts its frames and asks for a quit at its third.
struct QuittingSource : App::InputSource {
    // Does not own the session. It must be set before the third frame, when the quit is delivered
    // through it.
    App::GameSession* session = nullptr;
    std::vector<double> frames;
    void Frame(Engine::World&, double now) override {
        frames.push_back(now);
        if (frames.size() == 3)
            session->Deliver({now, TimelineEventType::Quit, Engine::Vec2(0), Engine::KeyCode::None});
    }
};

} // namespace

TEST(GameSession, AnAddedInputSourceRunsEveryFrameAtTheSessionsClockUntilTheQuit) {
    Game::SaveLoadSystem::SaveManager::ResetProcessState();
    TestSupport::TempFolder folder;
    App::GameSession session(SaveRunOptions(folder));
    ASSERT_FALSE(session.Start().has_value());
    auto source = std::make_unique<QuittingSource>();
    source->session = &session;
    // Taken before the pointer is moved into the session. The object itself does not move, so its
    // frames can still be read while the session keeps the source.
    QuittingSource& seen = *source;
    session.AddInputSource(std::move(source));
    // Offers five frames of 0.5 s. The source sees the clock before each step, 0, 0.5 and 1.0, and
    // asks for the quit in the third call; the last two frames must not call it.
    for (int i = 0; i < 5; ++i) session.Frame(0.5f);
    EXPECT_TRUE(session.WantsQuit());
    // The frame that heard the quit still stepped; none ran the source after it.
    EXPECT_EQ(seen.frames, (std::vector<double>{0, 0.5, 1.0}));
    EXPECT_FALSE(session.Quit().has_value());
}
