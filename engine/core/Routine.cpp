#include "engine/core/Routine.hpp"

#include "engine/core/Component.hpp"
#include "engine/base/Log.hpp"
#include "engine/core/RoutineScheduler.hpp"
#include "engine/core/World.hpp"

#include <array>
#include <cstdlib>
#include <exception>
#include <new>

#if __has_include(<sanitizer/asan_interface.h>)
#include <sanitizer/asan_interface.h>
#endif
#ifndef ASAN_POISON_MEMORY_REGION
#define ASAN_POISON_MEMORY_REGION(address, size) ((void)(address), (void)(size))
#define ASAN_UNPOISON_MEMORY_REGION(address, size) ((void)(address), (void)(size))
#endif

namespace Engine {

namespace detail {

namespace {
// Routine frames are recycled by size class, so that starting routines in
// steady state touches no heap. Frames run on the main thread only.
constexpr std::size_t kClassSize = 64;
constexpr std::size_t kClassCount = 32; // frames up to 2 KiB are pooled

struct FreeFrame {
    FreeFrame* next;
};
std::array<FreeFrame*, kClassCount>& FreeLists() {
    static std::array<FreeFrame*, kClassCount> lists{};
    return lists;
}
std::size_t ClassOf(std::size_t size) { return (size + kClassSize - 1) / kClassSize; }
std::size_t framesMade = 0; // pooled frames never go back to the heap
std::array<std::size_t, kClassCount> framesMadeOfClass{};
int freshFrameScopes = 0;

// The small classes hold most routines of a level (walks, waits, polls), and a
// busy moment late in a game can run more of them at once than any before:
// each starts with room for this many, so that moment takes nothing from the heap.
constexpr std::size_t kSmallClasses = 8; // frames up to 512 bytes
constexpr std::size_t kRoomPerSmallClass = 128;
} // namespace

void ReserveSmallRoutineFrames() {
    for (std::size_t sizeClass = 1; sizeClass <= kSmallClasses; ++sizeClass)
        while (framesMadeOfClass[sizeClass] < kRoomPerSmallClass) {
            ++framesMade;
            ++framesMadeOfClass[sizeClass];
            FreeRoutineFrame(::operator new(sizeClass* kClassSize), sizeClass * kClassSize);
        }
}

// A pooled frame stays poisoned while it is free (all but its link, which the
// leak checker follows), so that the address sanitizer still catches a
// routine used after its frame was released.
void* AllocateRoutineFrame(std::size_t size) {
    std::size_t sizeClass = ClassOf(size);
    if (sizeClass < kClassCount) {
        FreeFrame*& head = FreeLists()[sizeClass];
        if (head && freshFrameScopes == 0) {
            ASAN_UNPOISON_MEMORY_REGION(head, sizeClass * kClassSize);
            return std::exchange(head, head->next);
        }
        ++framesMade;
        ++framesMadeOfClass[sizeClass];
        return ::operator new(sizeClass* kClassSize);
    }
    ++framesMade;
    return ::operator new(size);
}

void FreeRoutineFrame(void* frame, std::size_t size) {
    std::size_t sizeClass = ClassOf(size);
    if (sizeClass < kClassCount) {
        auto* node = static_cast<FreeFrame*>(frame);
        node->next = FreeLists()[sizeClass];
        FreeLists()[sizeClass] = node;
        ASAN_POISON_MEMORY_REGION(node + 1, sizeClass * kClassSize - sizeof(FreeFrame));
        return;
    }
    --framesMade;
    ::operator delete(frame);
}

std::size_t RoutineFrameCount() { return framesMade; }

FreshRoutineFramesScope::FreshRoutineFramesScope() { ++freshFrameScopes; }
FreshRoutineFramesScope::~FreshRoutineFramesScope() { --freshFrameScopes; }

void AddReference(Routine::Handle handle) {
    if (handle) ++handle.promise().references;
}

void ReleaseReference(Routine::Handle handle) {
    if (!handle) return;
    if (--handle.promise().references == 0) {
        auto& promise = handle.promise();
        UnlinkOwner(promise);
        if (promise.child) {
            auto child = std::exchange(promise.child, {});
            if (child.promise().parent == handle) {
                child.promise().parent = {};
                // The child's link held no reference once ours reached zero.
            }
        }
        handle.destroy();
    }
}

void LinkOwner(RoutinePromise& promise, Component& owner) {
    UnlinkOwner(promise);
    promise.owner = &owner;
    promise.ownerPrevious = nullptr;
    promise.ownerNext = owner.ownedRoutines_;
    if (owner.ownedRoutines_) owner.ownedRoutines_->ownerPrevious = &promise;
    owner.ownedRoutines_ = &promise;
}

void UnlinkOwner(RoutinePromise& promise) {
    if (!promise.owner) return;
    if (promise.ownerPrevious) promise.ownerPrevious->ownerNext = promise.ownerNext;
    else promise.owner->ownedRoutines_ = promise.ownerNext;
    if (promise.ownerNext) promise.ownerNext->ownerPrevious = promise.ownerPrevious;
    promise.owner = nullptr;
    promise.ownerPrevious = promise.ownerNext = nullptr;
}

Coro::coroutine_handle<>
RoutinePromise::FinalAwaiter::await_suspend(Coro::coroutine_handle<RoutinePromise> self) noexcept {
    auto& promise = self.promise();
    promise.state = RoutineState::Done;
    promise.wait = RoutineWait::None;
    ++promise.stamp;
    UnlinkOwner(promise);
    return Coro::noop_coroutine();
}

void RoutinePromise::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& error) { Log::Error(std::string("routine failed: ") + error.what()); } catch (...) {
        Log::Error("routine failed with an unknown error");
    }
}

void RoutinePromise::WaitAwaiter::await_suspend(Coro::coroutine_handle<RoutinePromise> self) {
    auto& promise = self.promise();
    ++promise.stamp;
    // A routine stopped during its own step stays suspended here.
    if (promise.state != RoutineState::Waiting || !promise.world) return;
    promise.wait = kind;
    // A negative or invalid time waits as long as zero: until the next frame.
    if (kind == RoutineWait::Seconds) promise.wakeTime = promise.world->Routines().Now() + (seconds > 0 ? seconds : 0);
    promise.world->Routines().Enqueue(self);
}

} // namespace detail

Routine::Routine(Handle handle) : handle_(handle) { detail::AddReference(handle_); }

Routine::Routine(const Routine& other) : handle_(other.handle_) { detail::AddReference(handle_); }

Routine::~Routine() { detail::ReleaseReference(handle_); }

RoutineState Routine::State() const { return handle_ ? handle_.promise().state : RoutineState::Done; }

bool Routine::ChildAwaiter::await_suspend(Coro::coroutine_handle<detail::RoutinePromise> self) {
    auto& parent = self.promise();
    ++parent.stamp;
    if (parent.state != RoutineState::Waiting) return true; // stopped during this step: stays here
    if (!child.IsValid()) return false;
    if (child.State() == RoutineState::Created || child.State() == RoutineState::Stopped)
        parent.world->Routines().Start(child, *parent.owner);
    if (parent.state != RoutineState::Waiting) return true;   // the child's first step stopped this one
    if (child.State() != RoutineState::Waiting) return false; // finished already: go on at once
    auto childHandle = child.GetHandle();
    if (childHandle.promise().parent) {
        // Another routine waits for it already: look at it every frame instead.
        parent.check = [](void* context) {
            return static_cast<ChildAwaiter*>(context)->child.State() != RoutineState::Waiting;
        };
        parent.checkContext = this;
        detail::RoutinePromise::WaitAwaiter{RoutineWait::Until}.await_suspend(self);
        return true;
    }
    parent.wait = RoutineWait::Child;
    parent.child = childHandle;
    childHandle.promise().parent = self;
    detail::AddReference(self); // the link keeps the waiting parent alive
    return true;
}

} // namespace Engine
