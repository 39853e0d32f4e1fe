/*
 * Translates the host's window or page events into the game's timeline events and hands them on in
 * the order they were polled. Frame and DeliverPending share one path, so events flushed between
 * frames are treated just as those within one.
 */
#include "app/WindowEvents.hpp"

namespace App {

TimelineEvent TranslateWindowEvent(const Engine::WindowEvent& event) {
    TimelineEvent game;
    // Copied whatever the kind; the type tells the receiver which of the two matters.
    game.position = event.position;
    game.key = event.key;
    switch (event.kind) {
    case Engine::WindowEventKind::PointerDown: game.type = TimelineEventType::PointerDown; break;
    case Engine::WindowEventKind::PointerMove: game.type = TimelineEventType::PointerMove; break;
    case Engine::WindowEventKind::PointerUp: game.type = TimelineEventType::PointerUp; break;
    case Engine::WindowEventKind::KeyDown: game.type = TimelineEventType::KeyDown; break;
    case Engine::WindowEventKind::KeyUp: game.type = TimelineEventType::KeyUp; break;
    case Engine::WindowEventKind::FocusLost:
    case Engine::WindowEventKind::Iconified:
    case Engine::WindowEventKind::PageHidden: game.type = TimelineEventType::Pause; break;
    case Engine::WindowEventKind::FocusGained:
    case Engine::WindowEventKind::Restored:
    case Engine::WindowEventKind::PageShown: game.type = TimelineEventType::Resume; break;
    case Engine::WindowEventKind::CloseRequested: game.type = TimelineEventType::Quit; break;
    }
    return game;
}

} // namespace App

namespace App {

void WindowEventSource::Frame(Engine::World&, double) { DeliverPending(); }

void WindowEventSource::DeliverPending() {
    // The buffer is a member that is not cleared here, so the poll must leave only new events in
    // it, or old ones would be delivered twice.
    poll_(events_);
    for (const Engine::WindowEvent& event : events_) {
        TimelineEvent game = TranslateWindowEvent(event);
        // Judged after translation, so iconifying and hiding the page count as focus changes too;
        // Quit still gets through.
        bool focus = game.type == TimelineEventType::Pause || game.type == TimelineEventType::Resume;
        if (!(focus && fixedFrames_)) deliver_(game);
    }
}

} // namespace App
