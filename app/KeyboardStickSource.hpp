#pragma once
// Another input source with the keyboard stick over it (the window's or the
// page's keys, a timeline's): every event the wrapped source delivers passes
// on as it came, and a key of the stick's is followed at once by the pointer
// events it implies. So within a frame a key and a finger reach the game in
// the order they came, as if the source itself had a finger for the keys.
#include "app/KeyboardStick.hpp"
#include "app/input/InputSource.hpp"

namespace App {

template <class Source> class KeyboardStickSource final : public InputSource {
public:
    // `make(through)` makes the wrapped source, delivering through `through`.
    // Sources may share one stick, as the player has one keyboard.
    template <class Make>
    KeyboardStickSource(KeyboardStick& stick, Engine::Input& input, Deliver deliver, Make make)
        : stick_(stick), input_(input), deliver_(std::move(deliver)),
          source_(make(Deliver([this](const TimelineEvent& event) { Pass(event); }))) {}
    KeyboardStickSource(const KeyboardStickSource&) = delete;
    KeyboardStickSource& operator=(const KeyboardStickSource&) = delete;

    void Frame(Engine::World& world, double now) override { source_.Frame(world, now); }
    Source& Wrapped() { return source_; }
    const Source& Wrapped() const { return source_; }

private:
    void Pass(const TimelineEvent& event) {
        deliver_(event);
        stick_.Follow(event, input_);
    }

    KeyboardStick& stick_;
    Engine::Input& input_;
    Deliver deliver_;
    Source source_; // last: it delivers through the members above
};

} // namespace App
