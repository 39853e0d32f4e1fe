#pragma once
// A timeline of input events at times of the session's clock, one JSON object per line:
//
//   {"t":0.5,"type":"pointer_down","x":640,"y":360}
//   {"t":0.6,"type":"pointer_move","x":640,"y":480}
//   {"t":2.0,"type":"pointer_up","x":640,"y":480}
//   {"t":2.5,"type":"key_down","key":"W"}     keys: A..Z, UpArrow, DownArrow,
//   {"t":3.0,"type":"key_up","key":"W"}             LeftArrow, RightArrow, Escape, Space, Return
//   {"t":4.0,"type":"pause"}   {"t":4.5,"type":"resume"}   {"t":9.0,"type":"quit"}
//
// `t` is in seconds of the session's clock since start (it runs on through a
// pause, when game time stands still); positions are screen pixels with the
// origin at the bottom left. Events are delivered, in file order, before the
// first frame whose time reaches theirs. Empty lines are skipped.
#include "engine/platform/Input.hpp"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace App {

enum class TimelineEventType { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, Pause, Resume, Quit };

struct TimelineEvent {
    double time = 0;
    TimelineEventType type = TimelineEventType::Quit;
    Engine::Vec2 position{0};
    Engine::KeyCode key = Engine::KeyCode::None;
};

struct TimelineError {
    std::string message; // names the file and the line
    // No timeline file to read at all (missing, a folder, a FIFO, a device):
    // the flag that named it is wrong, rather than the data in it.
    bool notAFile = false;
};

class InputTimeline {
public:
    static std::variant<InputTimeline, TimelineError> Parse(std::string_view text, const std::string& fileName);
    // Reads a regular file; anything else is refused without being opened (a FIFO would block the start).
    static std::variant<InputTimeline, TimelineError> Load(const std::string& path);

    void Add(const TimelineEvent& event) { events_.push_back(event); }
    const std::vector<TimelineEvent>& Events() const { return events_; }
    // The events due at `now` that were not taken yet, in order.
    std::span<const TimelineEvent> TakeDue(double now);
    bool Finished() const { return next_ >= events_.size(); }

    // One line of the format above, without the line break.
    static std::string Format(const TimelineEvent& event);

private:
    std::vector<TimelineEvent> events_;
    std::size_t next_ = 0;
};

std::optional<Engine::KeyCode> KeyFromName(std::string_view name);
std::string KeyName(Engine::KeyCode key);

} // namespace App
