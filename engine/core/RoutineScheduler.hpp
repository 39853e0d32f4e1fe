#pragma once
// Queues of waiting routines, run by the world at its fixed points (see
// Routine.hpp for when each wait resumes).
#include "engine/core/Routine.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Engine {

class RoutineScheduler {
public:
    RoutineScheduler() { detail::ReserveSmallRoutineFrames(); }
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the first step now (or resumes a stopped routine), owned by `owner`.
    // False when nothing was started: no routine, one already waiting or done,
    // or an owner that is destroyed or whose object is inactive.
    bool Start(const Routine& routine, Component& owner);
    void Stop(const Routine& routine);
    void StopAllOwnedBy(Component& owner);

    // The world marks where it stands, so that a wait begun in a frame (or a
    // physics step) is never answered by that same frame (or step).
    void BeginFrame(double now) {
        now_ = now;
        ++frame_;
    }
    void BeginPhysicsStep() { ++physicsStep_; }

    void RunPhysicsStep();
    void RunFrame();
    void RunEndOfFrame();

    // Called by the waits of a routine.
    void Enqueue(Routine::Handle handle);
    // Routines waiting now (stopped ones not counted).
    std::size_t WaitingCount() const;
    double Now() const { return now_; }

private:
    struct Entry {
        Routine::Handle handle;
        std::uint32_t stamp = 0;
        std::uint64_t epoch = 0;    // frame or physics step in which the wait began
        std::uint64_t sequence = 0; // order in which waits began
        double wakeTime = 0;        // Seconds only
    };
    static bool IsLive(const Entry& entry);
    // Orders the seconds heap so that its front wakes first (ties: the first to wait).
    static bool WakesLater(const Entry& a, const Entry& b);
    static void Resume(Routine::Handle handle);
    // Resumes a live entry and drops the queue's reference to it. Takes a
    // copy: the resumed routine may wait again and grow the queue it came from.
    static void Finish(Entry entry);
    static Entry Take(Entry& slot);
    // Moves the entries appended while a queue ran (from `runEnd` on) down
    // behind the `kept` ones.
    static void CloseGap(std::vector<Entry>& queue, std::size_t runEnd, std::size_t kept);
    // Every routine frame there is may wait in a queue and, while that queue
    // runs, wait in it once more behind the running part: with room for
    // twice the frames, a queue grows only when the frame pool does, so a
    // busy frame whose routines find their frames pooled allocates nothing.
    static void MakeRoom(std::vector<Entry>& queue);
    void CollectDueSeconds();
    void DropStaleSeconds();

    std::vector<Entry> physicsQueue_, frameQueue_, endOfFrameQueue_;
    // Seconds waits, a min-heap on (wakeTime, sequence): frames that wake no
    // routine cost nothing per waiting routine.
    std::vector<Entry> secondsHeap_;
    std::vector<Entry> dueSeconds_, heldSeconds_;
    std::size_t staleSeconds_ = 0; // stopped routines still in the heap
    double now_ = 0;
    std::uint64_t frame_ = 0;
    std::uint64_t physicsStep_ = 0;
    std::uint64_t nextSequence_ = 0;
};

namespace detail {
void AddReference(Routine::Handle handle);
void ReleaseReference(Routine::Handle handle);
void LinkOwner(RoutinePromise& promise, Component& owner);
void UnlinkOwner(RoutinePromise& promise);
} // namespace detail

} // namespace Engine
