#include "engine/core/RoutineScheduler.hpp"

#include "engine/core/Component.hpp"
#include "engine/core/World.hpp"

namespace Engine {

using detail::AddReference;
using detail::ReleaseReference;

RoutineScheduler::~RoutineScheduler() {
    for (auto* queue : {&physicsQueue_, &frameQueue_, &endOfFrameQueue_}) {
        for (auto& entry : *queue) ReleaseReference(entry.handle);
        queue->clear();
    }
}

void RoutineScheduler::Start(const Routine& routine, Component& owner) {
    auto handle = routine.GetHandle();
    if (!handle) return;
    auto& promise = handle.promise();
    if (promise.state != RoutineState::Created && promise.state != RoutineState::Stopped) return;
    promise.world = &owner.GetWorld();
    detail::LinkOwner(promise, owner);
    promise.state = RoutineState::Waiting;
    promise.wait = RoutineWait::None;
    Resume(handle);
}

void RoutineScheduler::Stop(const Routine& routine) {
    auto handle = routine.GetHandle();
    if (!handle) return;
    auto& promise = handle.promise();
    if (promise.state != RoutineState::Waiting) return;
    AddReference(handle);
    promise.state = RoutineState::Stopped;
    promise.wait = RoutineWait::None;
    ++promise.stamp;
    detail::UnlinkOwner(promise);
    if (auto child = std::exchange(promise.child, {})) {
        if (child.promise().parent == handle) {
            child.promise().parent = {};
            ReleaseReference(handle);
        }
    }
    ReleaseReference(handle);
}

void RoutineScheduler::StopAllOwnedBy(Component& owner) {
    while (owner.ownedRoutines_) {
        auto handle = Routine::Handle::from_promise(*owner.ownedRoutines_);
        Routine routine(handle);
        Stop(routine);
        if (owner.ownedRoutines_ == &handle.promise()) detail::UnlinkOwner(handle.promise());
    }
}

void RoutineScheduler::Enqueue(Routine::Handle handle) {
    AddReference(handle);
    auto& promise = handle.promise();
    switch (promise.wait) {
    case RoutineWait::PhysicsStep: physicsQueue_.push_back({handle, promise.stamp, physicsStep_}); break;
    case RoutineWait::EndOfFrame: endOfFrameQueue_.push_back({handle, promise.stamp, frame_}); break;
    default: frameQueue_.push_back({handle, promise.stamp, frame_}); break;
    }
}

std::size_t RoutineScheduler::WaitingCount() const {
    return physicsQueue_.size() + frameQueue_.size() + endOfFrameQueue_.size();
}

void RoutineScheduler::RunPhysicsStep() { RunQueue(physicsQueue_, QueueKind::PhysicsStep); }

void RoutineScheduler::RunFrame() { RunQueue(frameQueue_, QueueKind::Frame); }

void RoutineScheduler::RunEndOfFrame() { RunQueue(endOfFrameQueue_, QueueKind::EndOfFrame); }

void RoutineScheduler::RunQueue(std::vector<Entry>& queue, QueueKind kind) {
    // Waits begun while the queue runs belong to the next round.
    std::vector<Entry>& scratch = scratch_;
    scratch.swap(queue);
    for (std::size_t i = 0; i < scratch.size(); ++i) {
        Entry entry = scratch[i];
        auto& promise = entry.handle.promise();
        bool live = promise.stamp == entry.stamp && promise.state == RoutineState::Waiting;
        if (live && kind != QueueKind::EndOfFrame) {
            bool ready = entry.epoch < (kind == QueueKind::Frame ? frame_ : physicsStep_);
            if (ready && promise.wait == RoutineWait::Seconds) ready = now_ >= promise.wakeTime;
            else if (ready && promise.wait == RoutineWait::Until) ready = promise.check(promise.checkContext);
            if (!ready) {
                queue.push_back(entry); // keeps its reference
                continue;
            }
        }
        if (live) {
            promise.wait = RoutineWait::None;
            Resume(entry.handle);
        }
        ReleaseReference(entry.handle);
    }
    scratch.clear();
}

void RoutineScheduler::Resume(Routine::Handle handle) {
    AddReference(handle); // alive through its own step
    handle.resume();
    auto& promise = handle.promise();
    if (promise.state == RoutineState::Done) {
        if (auto parent = std::exchange(promise.parent, {})) {
            auto& waiting = parent.promise();
            if (waiting.child == handle) waiting.child = {};
            if (waiting.state == RoutineState::Waiting && waiting.wait == RoutineWait::Child) {
                waiting.wait = RoutineWait::None;
                Resume(parent);
            }
            ReleaseReference(parent); // the link's reference
        }
    }
    ReleaseReference(handle);
}

} // namespace Engine
