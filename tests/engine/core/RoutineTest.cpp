/*
 * Tests the engine's coroutines: where in a frame each kind of wait resumes, how long it lasts,
 * and what ends a routine. Runner supplies the coroutine bodies, which report through the log or a
 * counter, and the fixture puts one started Runner into a world that the tests step by hand.
 * Calling a body only creates the routine. StartRoutine runs it at once up to its first wait, and
 * later frames carry it on. A routine belongs to the component it was started on, which need not
 * be the one whose method it is.
 */
#include "engine/base/Log.hpp"
#include "engine/core/World.hpp"
#include "tests/engine/core/HookRecorder.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

using Engine::GameObject;
using Engine::Routine;
using Engine::RoutineState;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using TestSupport::HookLog;

namespace {

// Stands for the engine's awaitable types, so that a table of cases can choose the wait at run
// time.
enum class Wait { NextFrame, EndOfFrame, NextPhysicsStep, Seconds, Until };

// Counts how many routine frames were released.
struct FrameProbe {
    // The probe is a local variable of a coroutine, so its destructor runs when the body ends or
    // when the suspended frame is destroyed. The counter it points to must outlive the routine.
    int* released;
    ~FrameProbe() { ++*released; }
};

class Runner : public Engine::Behaviour {
public:
    explicit Runner(HookLog& log) : log_(&log) {}

    bool logPhases = false;
    bool ready = false; // for Until
    // Raised by the endless routines. Whether it includes the first step depends on the body, as
    // some count before their wait and some after it.
    int counter = 0;
    std::size_t waitingSeen = 0;
    // The test stores the routine's handle here, because RestartItself needs it to stop and start
    // the routine it is running in.
    Routine self;

    void FixedUpdate() override { Phase("FixedUpdate"); }
    void Update() override { Phase("Update"); }
    void LateUpdate() override { Phase("LateUpdate"); }

    void Note(const std::string& line) { log_->push_back(line); }

    // The name is taken by value because the body uses it again after the wait, when the caller's
    // string may be gone.
    Routine WaitOnce(std::string name, Wait kind, float seconds = 0) {
        Note(name + ".begin");
        switch (kind) {
        case Wait::NextFrame: co_await Engine::NextFrame{}; break;
        case Wait::EndOfFrame: co_await Engine::EndOfFrame{}; break;
        case Wait::NextPhysicsStep: co_await Engine::NextPhysicsStep{}; break;
        case Wait::Seconds: co_await Engine::Seconds{seconds}; break;
        case Wait::Until: co_await Engine::Until{[this] { return ready; }}; break;
        }
        Note(name + ".end");
    }

    Routine Frames(std::string name, int frames) {
        Note(name + ".begin");
        // With zero frames there is no wait at all, and the routine finishes within its first
        // step.
        for (int i = 0; i < frames; ++i) co_await Engine::NextFrame{};
        Note(name + ".end");
    }

    Routine Repeat(Wait kind) {
        for (;;) {
            switch (kind) {
            case Wait::NextFrame: co_await Engine::NextFrame{}; break;
            case Wait::EndOfFrame: co_await Engine::EndOfFrame{}; break;
            case Wait::NextPhysicsStep: co_await Engine::NextPhysicsStep{}; break;
            // Waiting for zero seconds still lasts until the next frame, so the endless loop gives
            // control back here.
            case Wait::Seconds: co_await Engine::Seconds{0}; break;
            case Wait::Until: {
                // A condition that already holds is passed without waiting, and in this loop that
                // would never give control back. Tying it to the frame count makes it false at
                // first: begun in frame 5, it holds from frame 6 on.
                std::uint64_t begun = GetWorld().GetTime().FrameCount();
                co_await Engine::Until{[this, begun] { return GetWorld().GetTime().FrameCount() > begun; }};
                break;
            }
            }
            ++counter;
        }
    }

    Routine CountPhysicsSteps() {
        for (;;) {
            co_await Engine::NextPhysicsStep{};
            // Counted after the wait, so the value equals the number of physics steps since the
            // routine was started.
            ++counter;
        }
    }

    Routine CountFrames() {
        for (;;) {
            // Counted before the wait, so the value is 1 as soon as the routine has started and 2
            // after one frame.
            ++counter;
            co_await Engine::NextFrame{};
        }
    }

    Routine Parent(int childFrames) {
        Note("parent.begin");
        // The child is not handed to StartRoutine. Awaiting it starts it, and its first step runs
        // at once, right after the parent's first entry.
        co_await Frames("child", childFrames);
        Note("parent.end");
    }

    // Takes a routine that exists already and may be running or finished, so that several waiters
    // can share one.
    Routine AwaitRoutine(Routine other) {
        Note("waiter.begin");
        co_await other;
        Note("waiter.end");
    }

    Routine Countdown() {
        Note("a");
        co_await Engine::NextFrame{};
        Note("b");
        co_await Engine::Seconds{1};
        Note("c");
        co_await Engine::NextFrame{};
        Note("d");
    }

    Routine EndOwner(void (*end)(Runner& owner)) {
        co_await Engine::NextFrame{};
        // The owner is ended while this body is running. The step still goes on to the next wait,
        // so the entry below is logged, but what follows that wait is not reached. The members
        // stay usable even when the component is being destroyed, because that happens only at the
        // end of the frame.
        end(*this);
        Note("rest of the step");
        co_await Engine::NextFrame{};
        Note("never");
    }

    Routine RestartItself() {
        co_await Engine::NextFrame{};
        // Stopping and starting cancel out within a step. The body is not entered a second time
        // but runs on to its next wait and resumes from there as usual.
        StopRoutine(self);
        StartRoutine(self);
        Note("step");
        co_await Engine::NextFrame{};
        Note("next");
    }

    Routine ParentOfDisabler() {
        Note("parent.begin");
        co_await ChildDisablingTheOwner();
        Note("parent.end");
    }

    Routine ChildDisablingTheOwner() {
        Note("child.begin");
        // Stops this routine and the parent awaiting it, in the middle of the child's first step.
        // Neither of the two end entries may be logged after this.
        GetGameObject().SetActive(false);
        co_await Engine::NextFrame{};
        Note("child.end");
    }

    Routine CountWaiting() {
        co_await Engine::NextFrame{};
        // Read while this routine is running, so it is not itself among those waiting.
        waitingSeen = GetWorld().Routines().WaitingCount();
    }

    Routine LongWait(int* released) {
        // The wait is far longer than the test runs, so the probe counts only if the suspended
        // frame is released early.
        FrameProbe probe{released};
        co_await Engine::Seconds{1000};
    }

    Routine Throw() {
        co_await Engine::NextFrame{};
        throw std::runtime_error("boom");
    }

private:
    void Phase(const char* name) {
        if (logPhases) Note(name);
    }
    HookLog* log_;
};

class Routines : public TestSupport::HookWorld {
protected:
    // Members are initialised after the base class and in the order of declaration, so the world
    // and the log exist by now, and the object exists before the runner is added to it.
    GameObject& object = world.CreateGameObject("Runner");
    Runner& runner = object.AddComponent<Runner>(log);

    Routines() { Frame(); } // the runner has started

    // Hides the base's Frame, whose length is fixed, so that a test can choose it. The default
    // keeps one physics step per frame at normal time scale.
    void Frame(float seconds = 0.02f) { world.Step(seconds); }
    // Searches all entries since the last Take, so an older one with the same text would count as
    // well.
    bool Logged(const std::string& line) const { return std::find(log.begin(), log.end(), line) != log.end(); }
    // Frames stepped until `line` is logged, or -1 if it is not within `limit` frames.
    int FramesUntil(const std::string& line, float frameTime, int limit = 400) {
        // Counting from 1 makes the result the number of frames stepped. The limit keeps a wait
        // that does not end from hanging the test.
        for (int frame = 1; frame <= limit; ++frame) {
            Frame(frameTime);
            if (Logged(line)) return frame;
        }
        return -1;
    }
};

struct PointCase {
    const char* name;
    Wait wait;
    const char* resumesAfter; // the entry just before the routine's resumption
};

class RoutineWaitPoint : public Routines, public ::testing::WithParamInterface<PointCase> {};

TEST_P(RoutineWaitPoint, ResumesAtItsPointOfTheNextFrame) {
    world.System<TestSupport::PhaseRecorder>().log = &log;
    runner.logPhases = true;
    runner.StartRoutine(runner.WaitOnce("w", GetParam().wait));
    // Set only after the routine has begun, since Until would otherwise be met at once and not
    // wait at all. The other kinds of wait do not read it.
    runner.ready = true;
    EXPECT_THAT(Take(), ElementsAre("w.begin"));
    Frame();
    auto resumed = std::find(log.begin(), log.end(), "w.end");
    ASSERT_NE(resumed, log.end()) << ::testing::PrintToString(log);
    // Makes sure there is an entry to look at before the one found.
    ASSERT_NE(resumed, log.begin());
    EXPECT_EQ(*(resumed - 1), GetParam().resumesAfter) << ::testing::PrintToString(log);
}

// Together with the order of a frame's phases these values pin down each point. A physics wait
// resumes between FixedUpdate and the system's PhysicsStep, the next three kinds between Update
// and Animate, and the end-of-frame wait between Draw and FrameEnd.
INSTANTIATE_TEST_SUITE_P(EachWait, RoutineWaitPoint,
                         ::testing::Values(PointCase{"NextPhysicsStep", Wait::NextPhysicsStep, "FixedUpdate"},
                                           PointCase{"NextFrame", Wait::NextFrame, "Update"},
                                           PointCase{"Seconds", Wait::Seconds, "Update"},
                                           PointCase{"Until", Wait::Until, "Update"},
                                           PointCase{"EndOfFrame", Wait::EndOfFrame, "system.Draw"}),
                         [](const auto& info) { return std::string(info.param.name); });

class RoutineWaitAgain : public Routines, public ::testing::WithParamInterface<PointCase> {};

TEST_P(RoutineWaitAgain, ManyRoutinesWaitingAgainResumeOncePerPoint) {
    // Each resumed routine queues itself again while its queue runs.
    for (int i = 0; i < 100; ++i) runner.StartRoutine(runner.Repeat(GetParam().wait));
    for (int frame = 1; frame <= 3; ++frame) {
        Frame();
        // One resumption per routine and frame gives 100, 200 and 300. More would mean that a
        // routine queued again during the pass was served twice, fewer that one was lost.
        EXPECT_EQ(runner.counter, 100 * frame);
    }
}

INSTANTIATE_TEST_SUITE_P(EachWait, RoutineWaitAgain,
                         ::testing::Values(PointCase{"NextPhysicsStep", Wait::NextPhysicsStep, ""},
                                           PointCase{"NextFrame", Wait::NextFrame, ""},
                                           PointCase{"Seconds", Wait::Seconds, ""}, PointCase{"Until", Wait::Until, ""},
                                           PointCase{"EndOfFrame", Wait::EndOfFrame, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Routines, WaitBegunInAFrameIsNotAnsweredByThatFrame) {
    // Begun during Update: the next frame's point, not this one's (which is still to come).
    for (Wait wait : {Wait::NextFrame, Wait::Seconds, Wait::NextPhysicsStep}) {
        bool started = false;
        runner.ready = true;
        auto& starter = object.AddComponent<TestSupport::HookRecorder>(log, "starter");
        starter.onUpdate = [&](TestSupport::HookRecorder&) {
            if (started) return;
            started = true;
            runner.StartRoutine(runner.WaitOnce("w", wait));
        };
        Frame(); // the starter's Start, then the Update that starts the routine
        // The wait began during Update. For NextFrame and Seconds the point after Update was still
        // ahead in this frame and had to be passed over, while the frame's physics steps were
        // already done.
        EXPECT_FALSE(Logged("w.end"));
        Frame();
        EXPECT_TRUE(Logged("w.end"));
        world.Destroy(starter);
        Take();
    }
}

struct SecondsCase {
    float seconds;
    float frameTime;
    float timeScale;
    int frames; // -1: never
};

class RoutineSeconds : public Routines, public ::testing::WithParamInterface<SecondsCase> {};

TEST_P(RoutineSeconds, WaitsForGameTime) {
    const SecondsCase& c = GetParam();
    world.GetTime().SetTimeScale(c.timeScale);
    runner.StartRoutine(runner.WaitOnce("w", Wait::Seconds, c.seconds));
    // In the case with a time scale of 0 the helper gives up after its 400 frames and returns the
    // -1 that the table expects.
    EXPECT_EQ(FramesUntil("w.end", c.frameTime), c.frames);
}

// A wait ends in the first frame in which the summed game time reaches it. At 0.06 s a frame, 16
// frames give 0.96 s and 17 give 1.02 s, hence 17 for one second. With frames cut to 1/3 s, half a
// second needs two. Zero and negative waits still take one frame.
INSTANTIATE_TEST_SUITE_P(Table, RoutineSeconds,
                         ::testing::Values(SecondsCase{1.0f, 0.02f, 1, 50},
                                           SecondsCase{1.0f, 0.02f, 3, 17}, // 0.06 s of game time a frame
                                           SecondsCase{3.0f, 1.0f / 60, 3, 60}, SecondsCase{0.2f, 0.1f, 1, 2},
                                           SecondsCase{0.5f, 1.0f, 1, 2}, // frames cut to 1/3 s
                                           SecondsCase{0.0f, 0.02f, 1, 1}, SecondsCase{-1.0f, 0.02f, 1, 1},
                                           SecondsCase{0.5f, 0.02f, 0, -1})); // time stands still

TEST_F(Routines, UntilGoesOnAtOnceWhenThePredicateHoldsAndElseWaitsForIt) {
    runner.ready = true;
    runner.StartRoutine(runner.WaitOnce("now", Wait::Until));
    // No frame has been stepped here: the condition was tested as the wait began, and the routine
    // ran to its end inside StartRoutine.
    EXPECT_THAT(Take(), ElementsAre("now.begin", "now.end"));

    runner.ready = false;
    runner.StartRoutine(runner.WaitOnce("later", Wait::Until));
    Frame();
    Frame();
    EXPECT_FALSE(Logged("later.end"));
    runner.ready = true;
    Frame();
    EXPECT_TRUE(Logged("later.end"));
}

struct PhysicsCase {
    float frameTime;
    float timeScale;
    int stepsPerFrame;
};

class RoutinePhysicsSteps : public Routines, public ::testing::WithParamInterface<PhysicsCase> {};

TEST_P(RoutinePhysicsSteps, NextPhysicsStepResumesOncePerStep) {
    world.GetTime().SetTimeScale(GetParam().timeScale);
    runner.StartRoutine(runner.CountPhysicsSteps());
    for (int frame = 1; frame <= 4; ++frame) {
        Frame(GetParam().frameTime);
        // The counter is a running total. With three steps a frame it reads 3, 6, 9 and 12, so
        // each step within a frame resumes the routine, not just the first.
        EXPECT_EQ(runner.counter, frame * GetParam().stepsPerFrame) << "frame " << frame;
    }
}

// A physics step covers 0.02 s of game time, so a longer frame and a larger scale have the same
// effect: 0.06 s at scale 1 and 0.02 s at scale 3 both give three steps. At scale 0 no step runs
// and the routine stays waiting.
INSTANTIATE_TEST_SUITE_P(Table, RoutinePhysicsSteps,
                         ::testing::Values(PhysicsCase{0.02f, 1, 1}, PhysicsCase{0.06f, 1, 3}, PhysicsCase{0.02f, 3, 3},
                                           PhysicsCase{0.02f, 0, 0}));

TEST_F(Routines, RoutineWaitsForAChildRoutineToFinish) {
    runner.StartRoutine(runner.Parent(2));
    EXPECT_THAT(Take(), ElementsAre("parent.begin", "child.begin"));
    Frame();
    EXPECT_THAT(Take(), IsEmpty());
    // The second of the child's two frames. The parent goes on in the same frame in which the
    // child ends, not one later.
    Frame();
    EXPECT_THAT(Take(), ElementsAre("child.end", "parent.end"));

    runner.StartRoutine(runner.Parent(0));
    EXPECT_THAT(Take(), ElementsAre("parent.begin", "child.begin", "child.end", "parent.end"))
        << "a child that finishes in its first step does not hold the parent";

    Routine finished = runner.StartRoutine(runner.Frames("done", 0));
    Routine waiter = runner.StartRoutine(runner.AwaitRoutine(finished));
    // Awaiting a finished routine does not suspend, so the waiter is done before StartRoutine
    // returns.
    EXPECT_TRUE(waiter.IsDone());
    Routine running = runner.StartRoutine(runner.Frames("running", 1));
    Routine first = runner.StartRoutine(runner.AwaitRoutine(running));
    Routine second = runner.StartRoutine(runner.AwaitRoutine(running));
    EXPECT_TRUE(first.IsRunning());
    EXPECT_TRUE(second.IsRunning());
    Frame();
    EXPECT_TRUE(first.IsDone());
    EXPECT_TRUE(second.IsDone()) << "two routines can wait for the same one";
}

TEST_F(Routines, StopSuspendsWhereItStandsAndStartResumesRightAfterTheWait) {
    Routine countdown = runner.Countdown();
    EXPECT_EQ(countdown.State(), RoutineState::Created);
    runner.StartRoutine(countdown);
    Frame();
    EXPECT_THAT(Take(), ElementsAre("a", "b"));
    EXPECT_EQ(countdown.State(), RoutineState::Waiting);

    runner.StopRoutine(countdown);
    EXPECT_EQ(countdown.State(), RoutineState::Stopped);
    // A hundred frames of 0.02 s make two seconds, twice the wait that was under way, so a stopped
    // routine whose timer still ran would show up here.
    for (int i = 0; i < 100; ++i) Frame();
    EXPECT_THAT(Take(), IsEmpty());

    runner.StartRoutine(countdown);
    EXPECT_THAT(Take(), ElementsAre("c")) << "the second it was waiting for is dropped";
    runner.StartRoutine(countdown);
    EXPECT_THAT(Take(), IsEmpty()) << "starting a waiting routine does nothing";
    Frame();
    EXPECT_THAT(Take(), ElementsAre("d"));
    EXPECT_EQ(countdown.State(), RoutineState::Done);
    // Starting a finished routine does not run it again from the top.
    runner.StartRoutine(countdown);
    EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(Routines, DeactivatingTheObjectEndsItsRoutinesDisablingTheBehaviourDoesNot) {
    Routine counting = runner.StartRoutine(runner.CountFrames());
    Frame();
    // One count comes from the start and one from the frame.
    EXPECT_EQ(runner.counter, 2);

    runner.SetEnabled(false);
    Frame();
    EXPECT_EQ(runner.counter, 3);
    runner.SetEnabled(true);

    // Unlike the behaviour's own switch above, which let the count go on to 3, deactivating the
    // object stops the routine within this call, before another frame.
    object.SetActive(false);
    EXPECT_EQ(counting.State(), RoutineState::Stopped);
    object.SetActive(true);
    Frame();
    Frame();
    EXPECT_EQ(runner.counter, 3) << "activation does not restart it";
}

TEST_F(Routines, RoutineStartedOnAnotherComponentBelongsToThatOne) {
    GameObject& host = world.CreateGameObject("Host");
    auto& hostComponent = host.AddComponent<TestSupport::HookRecorder>(log, "host");
    // The body is a method of runner, but the host's component starts it and thereby owns it.
    // Switching off the runner's object leaves it running, and switching off the host stops it.
    Routine routine = hostComponent.StartRoutine(runner.CountFrames());
    object.SetActive(false);
    EXPECT_TRUE(routine.IsRunning());
    host.SetActive(false);
    EXPECT_EQ(routine.State(), RoutineState::Stopped);
}

TEST_F(Routines, DestroyingTheComponentEndsItsRoutines) {
    Routine counting = runner.StartRoutine(runner.CountFrames());
    world.Destroy(runner);
    // The component goes at the end of this frame and its routine with it. The handle outlives
    // both and can still be asked for the state.
    Frame();
    EXPECT_EQ(counting.State(), RoutineState::Stopped);
}

TEST_F(Routines, NothingStartsOnAnInactiveObject) {
    object.SetActive(false);
    Routine routine = runner.StartRoutine(runner.WaitOnce("w", Wait::NextFrame));
    // The state is Created and not Stopped because not a line of the body has run, as the empty
    // log confirms.
    EXPECT_EQ(routine.State(), RoutineState::Created);
    EXPECT_THAT(Take(), IsEmpty());
}

struct EndCase {
    const char* name;
    void (*end)(Runner& owner);
};

class RoutineEndingItsOwner : public Routines, public ::testing::WithParamInterface<EndCase> {};

TEST_P(RoutineEndingItsOwner, FinishesItsStepThenEndsWithItsSiblings) {
    Routine routine = runner.StartRoutine(runner.EndOwner(GetParam().end));
    // Shows whether ending the owner also reaches a routine other than the one that is running at
    // that moment.
    Routine sibling = runner.StartRoutine(runner.CountFrames());
    Frame();
    EXPECT_THAT(Take(), ElementsAre("rest of the step"));
    EXPECT_EQ(routine.State(), RoutineState::Stopped);
    EXPECT_EQ(sibling.State(), RoutineState::Stopped);
    // This matters for the case that deactivated the object: the routines must not come back with
    // it. Only the object is touched from here on, since in the destroying case the runner no
    // longer exists.
    object.SetActive(true);
    Frame();
    Frame();
    EXPECT_THAT(Take(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(EachWay, RoutineEndingItsOwner,
                         ::testing::Values(EndCase{"DeactivatesTheObject",
                                                   [](Runner& r) { r.GetGameObject().SetActive(false); }},
                                           EndCase{"StopsAllRoutines", [](Runner& r) { r.StopAllRoutines(); }},
                                           EndCase{"DestroysTheComponent", [](Runner& r) { r.GetWorld().Destroy(r); }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Routines, RoutineRestartedDuringItsOwnStepGoesOnToItsNextWait) {
    // The body waits a frame before it reads the handle, which leaves time to store it here after
    // StartRoutine has returned.
    runner.self = runner.StartRoutine(runner.RestartItself());
    Frame();
    EXPECT_THAT(Take(), ElementsAre("step"));
    Frame();
    EXPECT_THAT(Take(), ElementsAre("next"));
    EXPECT_TRUE(runner.self.IsDone());
}

TEST_F(Routines, ChildDeactivatingTheOwnerLeavesItsParentStopped) {
    Routine parent = runner.StartRoutine(runner.ParentOfDisabler());
    // All of this happens inside StartRoutine, as the child switches the object off in its first
    // step. The parent is therefore stopped before any frame has passed.
    EXPECT_THAT(Take(), ElementsAre("parent.begin", "child.begin"));
    EXPECT_EQ(parent.State(), RoutineState::Stopped);
    object.SetActive(true);
    Frame();
    Frame();
    EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(Routines, RoutinesResumeInTheOrderTheyBeganToWait) {
    runner.StartRoutine(runner.WaitOnce("1", Wait::NextFrame));
    runner.StartRoutine(runner.WaitOnce("2", Wait::Seconds, 0));
    runner.StartRoutine(runner.WaitOnce("3", Wait::NextFrame));
    // Due within a frame of 0.02 s, just like the wait of zero seconds. Timed waits and frame
    // waits thus fall due together and resume in the one order in which they began.
    runner.StartRoutine(runner.WaitOnce("4", Wait::Seconds, 0.01f));
    Take();
    Frame();
    EXPECT_THAT(Take(), ElementsAre("1.end", "2.end", "3.end", "4.end"));
}

TEST_F(Routines, StoppedLongWaitsReleaseTheirFramesSoon) {
    int released = 0;
    for (int i = 0; i < 100; ++i) runner.StartRoutine(runner.LongWait(&released));
    EXPECT_EQ(world.Routines().WaitingCount(), 100u);
    object.SetActive(false);
    // Stopped routines leave the count at once. Whether their frames have been released is checked
    // only after one more frame.
    EXPECT_EQ(world.Routines().WaitingCount(), 0u);
    Frame();
    EXPECT_EQ(released, 100);
}

TEST_F(Routines, WaitingCountSeenFromARoutineCountsTheRoutinesStillWaiting) {
    // These finish (and their frames go) in the same pass that runs the counting routine.
    for (int i = 0; i < 50; ++i) runner.StartRoutine(runner.WaitOnce("gone", Wait::NextFrame));
    // Started after the fifty, so they have resumed and finished by the time this one takes its
    // count.
    runner.StartRoutine(runner.CountWaiting());
    runner.StartRoutine(runner.WaitOnce("later", Wait::Seconds, 5));
    Frame();
    EXPECT_EQ(runner.waitingSeen, 1u) << "only the five-second wait";
}

TEST_F(Routines, FramesReservedForABurstServeItWithoutMakingMore) {
    constexpr int kBurst = 40;
    Engine::ReserveRoutineFrames(kBurst, [this] { return runner.Frames("burst", 2); });
    EXPECT_THAT(Take(), IsEmpty()) << "the reserved routines never ran";
    // The baseline is taken after the reservation. If it has not changed once all forty routines
    // have been started, they ran on frames that were already there and none had to be made.
    const std::size_t made = Engine::detail::RoutineFrameCount();
    for (int i = 0; i < kBurst; ++i) runner.StartRoutine(runner.Frames("burst", 2));
    EXPECT_EQ(Engine::detail::RoutineFrameCount(), made);
    // Two frames bring each routine to its end, so the third is spare.
    for (int frame = 0; frame < 3; ++frame) Frame();
    EXPECT_EQ(std::count(log.begin(), log.end(), "burst.end"), kBurst);
}

// Each member of a population adds its share, though the frames of those
// before it are free again: together they hold room for all at once.
TEST_F(Routines, RoomAddedInSharesAddsUpForAllOfThemRunningAtOnce) {
    constexpr int kShare = 150;
    const std::size_t before = Engine::detail::RoutineFrameCount();
    for (int member = 0; member < 2; ++member)
        Engine::AddRoutineRoom(kShare, [this] { return runner.Frames("share", 2); });
    EXPECT_THAT(Take(), IsEmpty()) << "the routines made for room never ran";
    // Two shares of 150 make 300 new frames. Had the second call counted the free frames of the
    // first, the number would have risen by only 150.
    EXPECT_EQ(Engine::detail::RoutineFrameCount(), before + 2 * kShare);
    for (int i = 0; i < 2 * kShare; ++i) runner.StartRoutine(runner.Frames("share", 2));
    EXPECT_EQ(Engine::detail::RoutineFrameCount(), before + 2 * kShare) << "all of them ran on room made before";
    for (int frame = 0; frame < 3; ++frame) Frame();
    EXPECT_EQ(std::count(log.begin(), log.end(), "share.end"), 2 * kShare);
}

TEST_F(Routines, ExceptionInARoutineIsLoggedAndEndsIt) {
    // Has to be in place before the frame is stepped, since that is when the failure is logged.
    Engine::ScopedLogCapture capture;
    Routine routine = runner.StartRoutine(runner.Throw());
    Frame();
    // An exception leaves the routine Done rather than Stopped. It does not travel out through the
    // stepping of the frame, or the test would not get this far.
    EXPECT_TRUE(routine.IsDone());
    EXPECT_TRUE(capture.Contains("routine failed: boom")) << ::testing::PrintToString(capture.Texts());
}

} // namespace
