#pragma once
// Timed routines on C++20 coroutines.
//
// A routine is a member function returning Routine that co_awaits one of the
// waits below. Component::StartRoutine runs its first step at once, up to its
// first wait; the routine then belongs to that component. It ends (as a stop)
// when the component's object stops being active in the hierarchy or the
// component is destroyed; switching a behaviour's own enabled flag off leaves
// its routines running. A routine is not started on a component whose object
// is inactive (it stays Created).
//
// When each wait resumes, within World::Step (see World.hpp for the frame):
//   NextPhysicsStep{}  in the next physics step, after the fixed updates
//                      (with a time scale of 0 there is none)
//   NextFrame{}        in the next frame, after the updates
//   Seconds{t}         in the first frame, after the updates, at which t game
//                      seconds have passed since the wait began (to within
//                      0.00001 s); never in the frame in which it began
//                      (t <= 0 acts as NextFrame)
//   Until{predicate}   in the first later frame, after the updates, at which
//                      the predicate holds; at once if it holds already
//   EndOfFrame{}       at the end of this frame, after drawing; begun later
//                      than that (in an end-of-frame routine, in destruction,
//                      or between frames): at the end of the next frame
//   co_await routine   starts the other routine if it is not running (owned by
//                      the same component) and resumes when it has finished,
//                      right inside the step that finishes it; at once if it
//                      finishes in its first step or had finished already.
//                      A second routine waiting for the same one looks at it
//                      after the updates of each frame instead, and also goes
//                      on when it is stopped
// Within one point of the frame, routines resume in the order in which they
// began to wait; a wait begun there is answered at the next such point.
//
// States: Created (not started), Waiting (started, not finished), Stopped,
// Done. Stopping suspends a routine where it stands; starting the same
// Routine object again resumes it at once, right after the wait it was
// stopped in (that wait is dropped), owned by the component that starts it.
// Stopping a routine that waits for another leaves the other one running.
// A routine frame lives while a Routine object, a wait or a waiting parent
// refers to it; it must not outlive the component whose member it runs.
// Frames come from a pool, not from the heap, once warmed up; the owner of a
// pool of objects that each run a routine can warm it for all of them at
// once with ReserveRoutineFrames.
#include "engine/core/Coroutine.hpp"
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

namespace Engine {

class Component;
class World;
class Routine;

namespace detail {
struct RoutinePromise;
}

enum class RoutineState : std::uint8_t { Created, Waiting, Stopped, Done };
enum class RoutineWait : std::uint8_t { None, PhysicsStep, Frame, Seconds, Until, EndOfFrame, Child };

class Routine {
public:
    using promise_type = detail::RoutinePromise;
    using Handle = Coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle);
    Routine(const Routine& other);
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine other) noexcept {
        std::swap(handle_, other.handle_);
        return *this;
    }
    ~Routine();

    bool IsValid() const { return static_cast<bool>(handle_); }
    RoutineState State() const;
    bool IsRunning() const { return State() == RoutineState::Waiting; }
    bool IsDone() const { return State() == RoutineState::Done; }
    Handle GetHandle() const { return handle_; }

    struct ChildAwaiter; // `co_await routine` inside another routine
    ChildAwaiter operator co_await() const&;

private:
    Handle handle_;
};

struct NextFrame {};
struct EndOfFrame {};
struct NextPhysicsStep {};
struct Seconds {
    float seconds;
};
template <class Predicate> struct Until {
    // GCC 12 destroys the temporary of `co_await Until{...}` twice, so a
    // predicate that owns something (a by-value capture of a handle or a
    // string) would be freed twice. Capture by reference or pointer.
    static_assert(std::is_trivially_destructible_v<Predicate>,
                  "an Until predicate must be trivially destructible: capture by reference or pointer");
    Predicate predicate;
};
template <class Predicate> Until(Predicate) -> Until<Predicate>;

namespace detail {

void* AllocateRoutineFrame(std::size_t size);
void FreeRoutineFrame(void* frame, std::size_t size);
// Frames the pool has made (free or in use), and larger ones alive now.
std::size_t RoutineFrameCount();
// Fills the pool's small classes up to their starting room (once per process).
void ReserveSmallRoutineFrames();
// While one lives, routine frames come from the heap even when the pool has
// free ones, so that the pool grows by every frame made meanwhile.
class FreshRoutineFramesScope {
public:
    FreshRoutineFramesScope();
    ~FreshRoutineFramesScope();
    FreshRoutineFramesScope(const FreshRoutineFramesScope&) = delete;
    FreshRoutineFramesScope& operator=(const FreshRoutineFramesScope&) = delete;
};

struct RoutinePromise {
    // Scheduling state, read by the scheduler.
    int references = 0;
    RoutineState state = RoutineState::Created;
    bool running = false; // inside its own step (not suspended)
    RoutineWait wait = RoutineWait::None;
    std::uint32_t stamp = 0;        // grows at every wait and stop; stale queue entries differ
    double wakeTime = 0;            // for Seconds
    bool (*check)(void*) = nullptr; // for Until: tests the awaiter that lives in the frame
    void* checkContext = nullptr;
    World* world = nullptr;
    Component* owner = nullptr;
    RoutinePromise* ownerPrevious = nullptr; // intrusive list of the owner's routines
    RoutinePromise* ownerNext = nullptr;
    Coro::coroutine_handle<RoutinePromise> parent; // a routine waiting for this one
    Coro::coroutine_handle<RoutinePromise> child;  // the routine this one waits for

    Routine get_return_object() { return Routine(Coro::coroutine_handle<RoutinePromise>::from_promise(*this)); }
    Coro::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        Coro::coroutine_handle<> await_suspend(Coro::coroutine_handle<RoutinePromise> self) noexcept;
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    static void* operator new(std::size_t size) { return AllocateRoutineFrame(size); }
    static void operator delete(void* frame, std::size_t size) { FreeRoutineFrame(frame, size); }

    // Waits of a routine.
    struct WaitAwaiter {
        RoutineWait kind;
        float seconds = 0;
        bool await_ready() const noexcept { return false; }
        void await_suspend(Coro::coroutine_handle<RoutinePromise> self);
        void await_resume() const noexcept {}
    };
    WaitAwaiter await_transform(NextFrame) { return {RoutineWait::Frame}; }
    WaitAwaiter await_transform(EndOfFrame) { return {RoutineWait::EndOfFrame}; }
    WaitAwaiter await_transform(NextPhysicsStep) { return {RoutineWait::PhysicsStep}; }
    WaitAwaiter await_transform(Seconds s) { return {RoutineWait::Seconds, s.seconds}; }

    template <class Predicate> struct UntilAwaiter {
        Predicate predicate;
        bool await_ready() { return predicate(); }
        void await_suspend(Coro::coroutine_handle<RoutinePromise> self) {
            auto& promise = self.promise();
            promise.check = [](void* context) { return static_cast<UntilAwaiter*>(context)->predicate(); };
            promise.checkContext = this;
            WaitAwaiter{RoutineWait::Until}.await_suspend(self);
        }
        void await_resume() const noexcept {}
    };
    template <class Predicate> UntilAwaiter<Predicate> await_transform(Until<Predicate> until) {
        return {std::move(until.predicate)};
    }
    template <class Awaitable> Awaitable&& await_transform(Awaitable&& awaitable) {
        return std::forward<Awaitable>(awaitable);
    }
};

} // namespace detail

struct Routine::ChildAwaiter {
    Routine child;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Coro::coroutine_handle<detail::RoutinePromise> self);
    void await_resume() const noexcept {}
};

inline Routine::ChildAwaiter Routine::operator co_await() const& { return {*this}; }

// Makes `count` routines with `make` (never started) and drops them together,
// so that the pool then holds frames for as many of them running at once and
// a burst of them later takes nothing from the heap.
template <class Make> void ReserveRoutineFrames(std::size_t count, Make make) {
    std::vector<Routine> made;
    made.reserve(count);
    for (std::size_t i = 0; i < count; ++i) made.push_back(make());
}

// Adds frames for `count` more routines made with `make` to the pool, beyond
// the room it has: for the members of a population that each add their own
// share (every pooled enemy), however many are running already.
template <class Make> void AddRoutineRoom(std::size_t count, Make make) {
    detail::FreshRoutineFramesScope fresh;
    ReserveRoutineFrames(count, make);
}

} // namespace Engine
