/*
 * Keeps suspended routines in queues by the kind of wait and resumes them when the world runs the
 * matching point of the frame. A wait enters through Enqueue, which stores a counted reference and
 * a copy of the routine's stamp; the run methods later take the entry out, check that it is still
 * live and resume it. Stopping a routine removes no entry: it changes the stamp, and the entry is
 * discarded when its turn comes or in a sweep. The frame and step counters must advance before the
 * matching run, since waits are compared with them.
 */
#include "engine/core/RoutineScheduler.hpp"

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"

#include <algorithm>

namespace Engine {

using detail::AddReference;
using detail::ReleaseReference;

RoutineScheduler::~RoutineScheduler() {
    for (auto* queue : {&physicsQueue_, &frameQueue_, &endOfFrameQueue_, &secondsHeap_}) {
        for (auto& entry : *queue) ReleaseReference(entry.handle);
        queue->clear();
    }
}

bool RoutineScheduler::Start(const Routine& routine, Component& owner) {
    auto handle = routine.GetHandle();
    if (!handle) return false;
    auto& promise = handle.promise();
    if (promise.state != RoutineState::Created && promise.state != RoutineState::Stopped) return false;
    if (owner.Lifecycle().destroyed || !owner.GetGameObject().ActiveInHierarchy()) return false;
    // World and owner must be set before the first step: a wait without a world is not queued, and
    // waiting for a child starts that child on this owner.
    promise.world = &owner.GetWorld();
    detail::LinkOwner(promise, owner);
    promise.state = RoutineState::Waiting;
    promise.wait = RoutineWait::None;
    // Restarted from inside its own step: it simply goes on to its next wait.
    if (!promise.running) Resume(handle);
    return true;
}

void RoutineScheduler::Stop(const Routine& routine) {
    auto handle = routine.GetHandle();
    if (!handle) return;
    auto& promise = handle.promise();
    if (promise.state != RoutineState::Waiting) return;
    // Giving up the link's reference below could otherwise free the frame while it is still in use
    // here.
    AddReference(handle);
    if (promise.wait == RoutineWait::Seconds) ++staleSeconds_;
    promise.state = RoutineState::Stopped;
    promise.wait = RoutineWait::None;
    // A restart sets the state back to Waiting, so only the changed stamp keeps the old queue
    // entry from counting as live.
    ++promise.stamp;
    detail::UnlinkOwner(promise);
    if (auto child = std::exchange(promise.child, {})) {
        if (child.promise().parent == handle) {
            child.promise().parent = {};
            ReleaseReference(handle); // the link's reference
        }
    }
    ReleaseReference(handle);
}

void RoutineScheduler::StopAllOwnedBy(Component& owner) {
    while (owner.ownedRoutines_) {
        auto handle = Routine::Handle::from_promise(*owner.ownedRoutines_);
        Routine routine(handle);
        Stop(routine);
        // Stop returns early for a routine that is not Waiting and leaves it linked; without this
        // the loop would never end.
        if (owner.ownedRoutines_ == &handle.promise()) detail::UnlinkOwner(handle.promise());
    }
}

void RoutineScheduler::Enqueue(Routine::Handle handle) {
    AddReference(handle);
    auto& promise = handle.promise();
    // The sequence runs across all queues, which lets RunFrame merge two of them in the order the
    // waits began.
    Entry entry{handle, promise.stamp, frame_, nextSequence_++, 0};
    switch (promise.wait) {
    case RoutineWait::PhysicsStep:
        entry.epoch = physicsStep_;
        MakeRoom(physicsQueue_);
        physicsQueue_.push_back(entry);
        break;
    case RoutineWait::EndOfFrame:
        MakeRoom(endOfFrameQueue_);
        endOfFrameQueue_.push_back(entry);
        break;
    case RoutineWait::Seconds:
        entry.wakeTime = promise.wakeTime;
        MakeRoom(secondsHeap_);
        secondsHeap_.push_back(entry);
        std::push_heap(secondsHeap_.begin(), secondsHeap_.end(), WakesLater);
        // The due and held lists never outgrow the heap: sized with it, a
        // frame in which many waits end allocates nothing.
        if (dueSeconds_.capacity() < secondsHeap_.capacity()) {
            dueSeconds_.reserve(secondsHeap_.capacity());
            heldSeconds_.reserve(secondsHeap_.capacity());
        }
        break;
    // Frame and Until waits share this queue; RunFrame tells them apart by the promise's wait.
    default:
        MakeRoom(frameQueue_);
        frameQueue_.push_back(entry);
        break;
    }
}

void RoutineScheduler::MakeRoom(std::vector<Entry>& queue) {
    const std::size_t room = 2 * detail::RoutineFrameCount();
    // Growth at least doubles the capacity: if it is 2048 and the room needed is 2050, 4096 is
    // reserved, so a slowly growing pool does not reallocate each time.
    if (queue.capacity() < room) queue.reserve(std::max(room, 2 * queue.capacity()));
}

std::size_t RoutineScheduler::WaitingCount() const {
    std::size_t count = 0;
    // Due entries have already left the heap while RunFrame works through them, so they are
    // counted separately.
    for (auto* queue : {&physicsQueue_, &frameQueue_, &endOfFrameQueue_, &secondsHeap_, &dueSeconds_})
        count += static_cast<std::size_t>(std::count_if(queue->begin(), queue->end(), IsLive));
    return count;
}

bool RoutineScheduler::WakesLater(const Entry& a, const Entry& b) {
    // Reversed on purpose, as the standard heap puts its greatest element in front. At equal wake
    // times, sequence 7 ranks as later than 3, so 3 comes out first.
    return a.wakeTime > b.wakeTime || (a.wakeTime == b.wakeTime && a.sequence > b.sequence);
}

bool RoutineScheduler::IsLive(const Entry& entry) {
    if (!entry.handle) return false; // a slot already taken out while its queue runs
    auto& promise = entry.handle.promise();
    return promise.stamp == entry.stamp && promise.state == RoutineState::Waiting;
}

void RoutineScheduler::Finish(Entry entry) {
    if (IsLive(entry)) {
        entry.handle.promise().wait = RoutineWait::None;
        Resume(entry.handle);
    }
    ReleaseReference(entry.handle);
}

RoutineScheduler::Entry RoutineScheduler::Take(Entry& slot) {
    // The slot keeps no handle: the routine may finish and free its frame
    // while the queue still runs, and WaitingCount must not read it.
    return std::exchange(slot, Entry{});
}

void RoutineScheduler::CloseGap(std::vector<Entry>& queue, std::size_t runEnd, std::size_t kept) {
    if (kept == runEnd) return;
    // With runEnd 5, kept 2 and 8 entries, slots 5 to 7 move to 2 to 4 and the last three are
    // erased.
    std::move(queue.begin() + static_cast<std::ptrdiff_t>(runEnd), queue.end(),
              queue.begin() + static_cast<std::ptrdiff_t>(kept));
    queue.erase(queue.end() - static_cast<std::ptrdiff_t>(runEnd - kept), queue.end());
}

void RoutineScheduler::RunPhysicsStep() {
    // Waits begun while the queue runs are appended behind runEnd: they belong to the next step.
    const std::size_t runEnd = physicsQueue_.size();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < runEnd; ++i) {
        Entry entry = Take(physicsQueue_[i]);
        // Since kept never exceeds i, writing back cannot overwrite an entry not yet looked at.
        // Indices are used because a resumed routine may append and reallocate the queue.
        if (IsLive(entry) && entry.epoch >= physicsStep_) physicsQueue_[kept++] = entry;
        else Finish(entry);
    }
    CloseGap(physicsQueue_, runEnd, kept);
}

void RoutineScheduler::RunEndOfFrame() {
    const std::size_t runEnd = endOfFrameQueue_.size();
    // There is no epoch test here: a wait begun earlier in this frame is answered at its end, and
    // only those appended during the run are left over.
    for (std::size_t i = 0; i < runEnd; ++i) Finish(Take(endOfFrameQueue_[i]));
    CloseGap(endOfFrameQueue_, runEnd, 0);
}

void RoutineScheduler::RunFrame() {
    DropStaleSeconds();
    CollectDueSeconds();
    // Merge the due seconds waits with the frame queue, both in the order in which their waits began.
    const std::size_t runEnd = frameQueue_.size();
    std::size_t kept = 0, next = 0, due = 0;
    while (next < runEnd || due < dueSeconds_.size()) {
        // Due sequences 4 and 9 with a queued 6 resume as 4, 6, 9. The frame queue is already in
        // order, since kept entries stay in place order and new ones are appended with higher
        // numbers.
        if (due < dueSeconds_.size() && (next >= runEnd || dueSeconds_[due].sequence < frameQueue_[next].sequence)) {
            Finish(Take(dueSeconds_[due++]));
            continue;
        }
        Entry entry = Take(frameQueue_[next++]);
        if (IsLive(entry)) {
            auto& promise = entry.handle.promise();
            bool ready = entry.epoch < frame_;
            // The predicate lives in the routine's frame, so it is called only for a live entry,
            // whose reference keeps that frame.
            if (ready && promise.wait == RoutineWait::Until) ready = promise.check(promise.checkContext);
            if (!ready) {
                frameQueue_[kept++] = entry; // keeps its reference
                continue;
            }
        }
        Finish(entry); // checks again: the predicate may have stopped it
    }
    dueSeconds_.clear();
    CloseGap(frameQueue_, runEnd, kept);
}

void RoutineScheduler::CollectDueSeconds() {
    while (!secondsHeap_.empty() && secondsHeap_.front().wakeTime <= now_ + Time::kTimeTolerance) {
        std::pop_heap(secondsHeap_.begin(), secondsHeap_.end(), WakesLater);
        Entry entry = secondsHeap_.back();
        secondsHeap_.pop_back();
        if (!IsLive(entry)) {
            if (staleSeconds_ > 0) --staleSeconds_;
            ReleaseReference(entry.handle);
        } else if (entry.epoch >= frame_) {
            heldSeconds_.push_back(entry); // began this frame: never answered by it
        } else {
            dueSeconds_.push_back(entry);
        }
    }
    // Held entries return only after the loop; pushed back inside it, they would come to the front
    // again and be popped without end.
    for (const Entry& entry : heldSeconds_) {
        secondsHeap_.push_back(entry);
        std::push_heap(secondsHeap_.begin(), secondsHeap_.end(), WakesLater);
    }
    heldSeconds_.clear();
    // The heap yields wake order, but the merge needs the order of waiting: sequence 5 due at 1.9
    // comes out before sequence 3 due at 2.0, and sorting puts 3 first.
    std::sort(dueSeconds_.begin(), dueSeconds_.end(),
              [](const Entry& a, const Entry& b) { return a.sequence < b.sequence; });
}

void RoutineScheduler::DropStaleSeconds() {
    // Stopped routines leave their entry in the heap; once they are the
    // majority, sweep them so that the heap (and the frames it keeps) stays small.
    if (staleSeconds_ < 64 || staleSeconds_ * 2 < secondsHeap_.size()) return;
    auto stale = std::partition(secondsHeap_.begin(), secondsHeap_.end(), IsLive);
    for (auto it = stale; it != secondsHeap_.end(); ++it) ReleaseReference(it->handle);
    secondsHeap_.erase(stale, secondsHeap_.end());
    // The partition does not keep the heap order, so it is rebuilt; ties still resolve by
    // sequence.
    std::make_heap(secondsHeap_.begin(), secondsHeap_.end(), WakesLater);
    staleSeconds_ = 0;
}

void RoutineScheduler::Resume(Routine::Handle handle) {
    AddReference(handle); // alive through its own step
    auto& promise = handle.promise();
    // Start reads this flag to avoid resuming a routine that is already executing.
    promise.running = true;
    handle.resume();
    promise.running = false;
    // A finished child resumes its parent within this call. If A waits for B and B for C, the end
    // of C runs B on, and if B then ends, A goes on too.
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
