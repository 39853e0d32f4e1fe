#include "app/GameSession.hpp"
#include "app/WindowEvents.hpp"
#include "game/persistence/SaveManager.hpp"
#include "tests/support/TempFolder.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

using App::TimelineEvent;
using App::TimelineEventType;
using Engine::WindowEventKind;

// The window's events as a host hands them over, and what reaches the session.
struct WindowRun {
    std::vector<Engine::WindowEvent> pending;
    std::vector<TimelineEventType> delivered;
    App::WindowEventSource Source(bool fixedFrames) {
        return App::WindowEventSource(
            [this](std::vector<Engine::WindowEvent>& out) { out = std::exchange(pending, {}); },
            [this](const TimelineEvent& event) { delivered.push_back(event.type); }, fixedFrames);
    }
};

} // namespace

TEST(WindowEventSource, FocusPausesAndResumesUnlessEveryFrameHasAGivenLength) {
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

namespace {

// Counts its frames and asks for a quit at its third.
struct QuittingSource : App::InputSource {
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
    App::Options options;
    options.headless = true;
    options.dataDir = folder.Path().string();
    options.sceneFile = std::string(GAME_TEST_DATA_DIR) + "/scenes/SaveRun.json";
    App::GameSession session(options);
    ASSERT_FALSE(session.Start().has_value());
    auto source = std::make_unique<QuittingSource>();
    source->session = &session;
    QuittingSource& seen = *source;
    session.AddInputSource(std::move(source));
    for (int i = 0; i < 5; ++i) session.Frame(0.5f);
    EXPECT_TRUE(session.WantsQuit());
    // The frame that heard the quit still stepped; none ran the source after it.
    EXPECT_EQ(seen.frames, (std::vector<double>{0, 0.5, 1.0}));
    EXPECT_FALSE(session.Quit().has_value());
}
