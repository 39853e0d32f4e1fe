#pragma once
// Queues of waiting routines, run by the world at its fixed points.
#include "engine/core/Routine.hpp"

#include <vector>

namespace Engine {

class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the first step now (or resumes a stopped routine), owned by `owner`.
    void Start(const Routine& routine, Component& owner);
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
    std::size_t WaitingCount() const;
    double Now() const { return now_; }

private:
    struct Entry {
        Routine::Handle handle;
        std::uint32_t stamp;
        std::uint64_t epoch; // frame or physics step in which the wait began
    };
    enum class QueueKind { PhysicsStep, Frame, EndOfFrame };
    void RunQueue(std::vector<Entry>& queue, QueueKind kind);
    static void Resume(Routine::Handle handle);

    std::vector<Entry> physicsQueue_, frameQueue_, endOfFrameQueue_, scratch_;
    double now_ = 0;
    std::uint64_t frame_ = 0;
    std::uint64_t physicsStep_ = 0;
};

namespace detail {
void AddReference(Routine::Handle handle);
void ReleaseReference(Routine::Handle handle);
void LinkOwner(RoutinePromise& promise, Component& owner);
void UnlinkOwner(RoutinePromise& promise);
} // namespace detail

} // namespace Engine
