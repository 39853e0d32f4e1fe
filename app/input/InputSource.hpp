#pragma once
// Something that gives the session input events once a frame, before the
// world's step: a timeline, the host's window or page, the autopilot. Each
// delivers through the session's Deliver, so that its events are recorded
// as a player's are.
#include "app/input/InputTimeline.hpp"

#include <functional>

namespace Engine {
class World;
}

namespace App {

class InputSource {
public:
    using Deliver = std::function<void(const TimelineEvent&)>;
    virtual ~InputSource() = default;
    // Delivers this frame's events; `now` is the session's clock.
    virtual void Frame(Engine::World& world, double now) = 0;
};

// A timeline's events as they fall due.
class TimelineSource : public InputSource {
public:
    TimelineSource(InputTimeline timeline, Deliver deliver)
        : timeline_(std::move(timeline)), deliver_(std::move(deliver)) {}
    void Frame(Engine::World&, double now) override {
        for (const TimelineEvent& event : timeline_.TakeDue(now)) deliver_(event);
    }
    bool Finished() const { return timeline_.Finished(); }

private:
    InputTimeline timeline_;
    Deliver deliver_;
};

} // namespace App
