/*
 * Tests the order and number of hook calls over a component's life: waking, enabling, starting,
 * the update passes, disabling and pausing. Objects are switched between frames or from inside a
 * hook, and the log is compared after the action. Awake and OnEnable run within the call that
 * activates, while Start waits for a round of Starts in a frame. Several calls of Take only
 * discard entries that are of no interest, so moving one changes what the next comparison sees.
 */
#include "engine/core/World.hpp"
#include "tests/engine/core/HookRecorder.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using Engine::GameObject;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using TestSupport::HookLog;
using TestSupport::HookRecorder;

namespace {

class Lifecycle : public TestSupport::HookWorld {
protected:
    GameObject& Inactive(const std::string& name) {
        // Switched off before it has any component, so nothing has woken and recorders added by
        // the caller stay silent until the object is activated.
        GameObject& object = world.CreateGameObject(name);
        object.SetActive(false);
        return object;
    }
};

TEST_F(Lifecycle, ObjectCreatedActiveWakesAtOnceAndStartsInTheNextFrame) {
    Add(world.CreateGameObject("A"), "a");
    EXPECT_THAT(Take(), ElementsAre("a.Awake", "a.OnEnable"));
    Frame();
    EXPECT_THAT(Take(), ElementsAre("a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"));
    // A second frame shows that Start is not repeated.
    Frame();
    EXPECT_THAT(Take(), ElementsAre("a.FixedUpdate", "a.Update", "a.LateUpdate"));
}

// A recorder whose type asks to start after the others.
class LateStarter : public TestSupport::HookRecorder {
public:
    using HookRecorder::HookRecorder;
    // Overriding the virtual method is enough to move the Start behind those of slot 0; no
    // constant is needed in the type.
    int ExecutionOrder() const override { return 100; }
};

TEST_F(Lifecycle, StartsDueTogetherRunByExecutionOrderThenInTheOrderOfEnabling) {
    GameObject& object = world.CreateGameObject("A");
    object.AddComponent<LateStarter>(log, "late");
    Add(object, "a");
    Add(world.CreateGameObject("B"), "b");
    Take();
    Frame();
    // Keeps the Starts and leaves out the updates of the same frame. The recorder late was enabled
    // first and still comes last, while a and b tie at slot 0 and keep their order of enabling.
    std::vector<std::string> starts;
    for (const std::string& line : Take())
        if (line.ends_with(".Start")) starts.push_back(line);
    EXPECT_THAT(starts, ElementsAre("a.Start", "b.Start", "late.Start"));
}

TEST_F(Lifecycle, ObjectCreatedInactiveWakesAtItsFirstActivation) {
    GameObject& object = Inactive("A");
    Add(object, "a");
    Frame();
    EXPECT_THAT(Take(), IsEmpty());

    object.SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("a.Awake", "a.OnEnable"));
    Frame();
    EXPECT_THAT(Take(), ElementsAre("a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"));

    object.SetActive(false);
    object.SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("a.OnDisable", "a.OnEnable")) << "Awake and Start run once only";
}

TEST_F(Lifecycle, ObjectDisabledInTheFrameItWasCreatedStartsOnlyOnceActivated) {
    GameObject& object = world.CreateGameObject("Template");
    Add(object, "a");
    object.SetActive(false);
    EXPECT_THAT(Take(), ElementsAre("a.Awake", "a.OnEnable", "a.OnDisable"));
    // A Start was due from the enabling above, but the deactivation withdraws it. Two frames pass
    // without it, and it runs in the first frame after the activation below.
    Frame();
    Frame();
    EXPECT_THAT(Take(), IsEmpty());

    object.SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("a.OnEnable"));
    Frame();
    EXPECT_THAT(Take(), ElementsAre("a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"));
}

struct ToggleCase {
    const char* name;
    // A plain function pointer will do because the lambdas in the table capture nothing. Both the
    // object and the component are passed, and each case switches one of them.
    void (*set)(GameObject& object, HookRecorder& component, bool on);
};

class LifecycleToggle : public Lifecycle, public ::testing::WithParamInterface<ToggleCase> {};

TEST_P(LifecycleToggle, SwitchingOffStopsTheUpdatesAndSwitchingOnResumesThem) {
    GameObject& object = world.CreateGameObject("A");
    HookRecorder& component = Add(object, "a");
    // Gets Start out of the way, so that the last frame can show the updates coming back without a
    // second Start.
    Frame();
    Take();

    GetParam().set(object, component, false);
    EXPECT_THAT(Take(), ElementsAre("a.OnDisable"));
    EXPECT_FALSE(component.IsActiveAndEnabled());
    Frame();
    EXPECT_THAT(Take(), IsEmpty());

    GetParam().set(object, component, true);
    EXPECT_THAT(Take(), ElementsAre("a.OnEnable"));
    Frame();
    EXPECT_THAT(Take(), ElementsAre("a.FixedUpdate", "a.Update", "a.LateUpdate"));
}

// Runs the test once for each case. The final argument turns the case's name into the end of the
// test's name, so the names must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    ObjectOrBehaviour, LifecycleToggle,
    ::testing::Values(ToggleCase{"Object", [](GameObject& o, HookRecorder&, bool on) { o.SetActive(on); }},
                      ToggleCase{"Behaviour", [](GameObject&, HookRecorder& c, bool on) { c.SetEnabled(on); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Lifecycle, BehaviourDisabledWhenItsObjectWakesGetsAwakeButStartsOnlyOnceEnabled) {
    GameObject& object = Inactive("A");
    HookRecorder& component = Add(object, "a");
    // Awake depends on the object's activity alone, whereas OnEnable and Start also need the
    // component's own switch. Turning that off before the activation separates the two.
    component.SetEnabled(false);
    object.SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("a.Awake"));
    Frame();
    EXPECT_THAT(Take(), IsEmpty());

    component.SetEnabled(true);
    EXPECT_THAT(Take(), ElementsAre("a.OnEnable"));
    Frame();
    EXPECT_THAT(Take(), ElementsAre("a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"));
}

TEST_F(Lifecycle, ActivationAndDeactivationGoParentsFirstComponentsInOrder) {
    GameObject& parent = Inactive("P");
    GameObject& child = world.CreateGameObject("C", parent.GetTransform());
    GameObject& grandchild = world.CreateGameObject("G", child.GetTransform());
    Add(parent, "p1");
    Add(parent, "p2");
    Add(child, "c");
    Add(grandchild, "g");
    // The child and grandchild are switched on themselves. The inactive parent above is what keeps
    // them asleep, and why adding their recorders has logged nothing.
    EXPECT_FALSE(grandchild.ActiveInHierarchy());

    parent.SetActive(true);
    // Each component gets Awake and OnEnable as a pair before the next one wakes, so p1.OnEnable
    // runs at a time when p2 has not had its Awake.
    EXPECT_THAT(Take(), ElementsAre("p1.Awake", "p1.OnEnable", "p2.Awake", "p2.OnEnable", "c.Awake", "c.OnEnable",
                                    "g.Awake", "g.OnEnable"));
    parent.SetActive(false);
    EXPECT_THAT(Take(), ElementsAre("p1.OnDisable", "p2.OnDisable", "c.OnDisable", "g.OnDisable"));
    // The parent's deactivation leaves the grandchild's own switch untouched and changes only the
    // combined state, so that switching the parent back on is enough to restore it.
    EXPECT_TRUE(grandchild.ActiveSelf());
    EXPECT_FALSE(grandchild.ActiveInHierarchy());
}

TEST_F(Lifecycle, ChildInactiveOnItsOwnSleepsThroughItsParentsActivation) {
    GameObject& parent = Inactive("P");
    GameObject& child = world.CreateGameObject("C", parent.GetTransform());
    // Both switches must be on. The parent's activation passes this child by, and it wakes only
    // when its own switch follows.
    child.SetActive(false);
    Add(child, "c");
    parent.SetActive(true);
    EXPECT_THAT(Take(), IsEmpty());
    child.SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("c.Awake", "c.OnEnable"));
}

TEST_F(Lifecycle, StartsFollowTheOrderOfEnablingAndUpdatesTheOrderOfJoining) {
    GameObject& first = world.CreateGameObject("First");
    GameObject& second = world.CreateGameObject("Second");
    // Added first although its object was created second, which shows that the time of enabling
    // counts and not the age of the object.
    HookRecorder& b = Add(second, "b");
    Add(first, "a");
    Take();
    Frame();
    EXPECT_THAT(Take(), ElementsAre("b.Start", "a.Start", "b.FixedUpdate", "a.FixedUpdate", "b.Update", "a.Update",
                                    "b.LateUpdate", "a.LateUpdate"));

    // Disabling takes b out of the update passes and enabling puts it behind a. Its Start has
    // already run and is not due again, so the list below has none.
    b.SetEnabled(false);
    b.SetEnabled(true);
    Take();
    Frame();
    EXPECT_THAT(Take(),
                ElementsAre("a.FixedUpdate", "b.FixedUpdate", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"))
        << "enabled again, it joins at the end";
}

// Types that override one frame hook each (the world visits each only in its hook's pass).
class OnlyUpdate : public Engine::Behaviour {
public:
    // The log is held by reference and must outlive the component. The fixture's log does, being
    // declared before the world and so destroyed after it.
    explicit OnlyUpdate(HookLog& log) : log_(log) {}
    void Update() override { log_.push_back("u.Update"); }

private:
    HookLog& log_;
};
class OnlyLateUpdate : public Engine::Behaviour {
public:
    explicit OnlyLateUpdate(HookLog& log) : log_(log) {}

protected:
    // Redeclared protected: it must still be called.
    void LateUpdate() override { log_.push_back("l.LateUpdate"); }

private:
    HookLog& log_;
};

TEST_F(Lifecycle, TypesOverridingSomeFrameHooksGetThoseInTheOrderOfJoining) {
    GameObject& object = world.CreateGameObject("Mixed");
    // Joins before a and so runs ahead of it in LateUpdate, while the OnlyUpdate component joins
    // after a and follows it in Update. Neither of these types logs its Start, so a's is the only
    // one in the list.
    object.AddComponent<OnlyLateUpdate>(log);
    Add(object, "a");
    object.AddComponent<OnlyUpdate>(log);
    object.AddComponent<Engine::Behaviour>(); // no hooks at all
    Take();
    Frame();
    EXPECT_THAT(Take(),
                ElementsAre("a.Start", "a.FixedUpdate", "a.Update", "u.Update", "l.LateUpdate", "a.LateUpdate"));

    // Switching the object takes its components out together and puts them back in their order on
    // the object, so the sequence stays as it was. Switching a single behaviour would have moved
    // it to the end.
    object.SetActive(false);
    object.SetActive(true);
    Take();
    Frame();
    EXPECT_THAT(Take(), ElementsAre("a.FixedUpdate", "a.Update", "u.Update", "l.LateUpdate", "a.LateUpdate"))
        << "switched off and on, they join again in their order";
}

TEST_F(Lifecycle, ComponentEnabledDuringUpdateTakesPartFromTheNextFrame) {
    GameObject& sleeper = Inactive("Sleeper");
    Add(sleeper, "b");
    HookRecorder& a = Add(world.CreateGameObject("A"), "a");
    // The sleeper wakes in the middle of the Update pass. LateUpdate is still to come in that
    // frame, but b is not given it: it joins the passes only once its Start has run, in the next
    // frame.
    a.onUpdate = [&](HookRecorder& self) {
        sleeper.SetActive(true);
        self.onUpdate = nullptr;
    };
    Frame();
    EXPECT_THAT(Take(), ElementsAre("a.Awake", "a.OnEnable", "a.Start", "a.FixedUpdate", "a.Update", "b.Awake",
                                    "b.OnEnable", "a.LateUpdate"));
    Frame();
    EXPECT_THAT(Take(), ElementsAre("b.Start", "a.FixedUpdate", "b.FixedUpdate", "a.Update", "b.Update", "a.LateUpdate",
                                    "b.LateUpdate"));
}

TEST_F(Lifecycle, ComponentEnabledByAStartStartsRightAfterItBeforeAnyUpdate) {
    GameObject& sleeper = Inactive("Sleeper");
    Add(sleeper, "b");
    HookRecorder& a = Add(world.CreateGameObject("A"), "a");
    // A round of Starts also serves components enabled while it runs, so b starts in this very
    // frame and gets all three updates. In the previous test the same activation comes from Update
    // and costs a frame.
    a.onStart = [&](HookRecorder&) { sleeper.SetActive(true); };
    Take();
    Frame();
    EXPECT_THAT(Take(), ElementsAre("a.Start", "b.Awake", "b.OnEnable", "b.Start", "a.FixedUpdate", "b.FixedUpdate",
                                    "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"));
}

TEST_F(Lifecycle, FrameRunsItsPhasesInOrder) {
    // The system writes nothing until it is given a log. Sharing the fixture's log puts the frame
    // points and the hooks into one sequence.
    world.System<TestSupport::PhaseRecorder>().log = &log;
    HookRecorder& a = Add(world.CreateGameObject("A"), "a");
    HookRecorder& doomed = Add(world.CreateGameObject("Doomed"), "d");
    doomed.logUpdates = false;
    a.onUpdate = [&](HookRecorder& self) {
        self.GetWorld().Destroy(doomed.GetGameObject());
        self.onUpdate = nullptr;
    };
    Take();
    world.Step(0.04f); // two physics steps
    // FixedUpdate and PhysicsStep alternate, once per physics step, while the other phases run
    // once per frame. The object destroyed during Update goes after Draw and before FrameEnd.
    EXPECT_THAT(Take(), ElementsAre("a.Start", "d.Start", "a.FixedUpdate", "system.PhysicsStep", "a.FixedUpdate",
                                    "system.PhysicsStep", "system.Input", "a.Update", "system.Animate", "a.LateUpdate",
                                    "system.Draw", "d.OnDisable", "d.OnDestroy", "system.FrameEnd"));
}

TEST_F(Lifecycle, ComponentAddedLaterWakesAtOnceOnAnActiveObjectOnly) {
    GameObject& active = world.CreateGameObject("A");
    Frame();
    // The object has been through a frame already, yet the new component wakes inside this call
    // and does not wait for another one.
    Add(active, "late");
    EXPECT_THAT(Take(), ElementsAre("late.Awake", "late.OnEnable"));

    GameObject& parent = Inactive("P");
    GameObject& child = world.CreateGameObject("C", parent.GetTransform());
    Add(child, "asleep");
    EXPECT_THAT(Take(), IsEmpty()) << "the child of an inactive parent is inactive";
}

TEST_F(Lifecycle, ReparentingFollowsTheNewParentsActivity) {
    GameObject& inactiveParent = Inactive("Off");
    GameObject& activeParent = world.CreateGameObject("On");
    GameObject& object = world.CreateGameObject("Moving", inactiveParent.GetTransform());
    Add(object, "m");

    // The recorder has not woken so far because its parent was inactive, so this move counts as
    // its first activation. The move back only disables it and destroys nothing.
    object.GetTransform().SetParent(&activeParent.GetTransform());
    EXPECT_THAT(Take(), ElementsAre("m.Awake", "m.OnEnable"));
    object.GetTransform().SetParent(&inactiveParent.GetTransform());
    EXPECT_THAT(Take(), ElementsAre("m.OnDisable"));
}

TEST_F(Lifecycle, PauseReachesEveryAwakeActiveAndEnabledComponentPersistentSceneFirst) {
    Add(world.CreateGameObject("A"), "a");
    GameObject& child = world.CreateGameObject("Child", scene.Find("A")->GetTransform());
    Add(child, "child");
    Add(Inactive("Off"), "off");
    // Off has not woken, and this component is switched off although its object is active, so
    // neither may appear among the entries below.
    Add(world.CreateGameObject("Disabled"), "disabled").SetEnabled(false);
    GameObject& keeper = world.CreateGameObject("Keeper");
    Add(keeper, "keeper");
    // The move to the persistent scene is what puts keeper first, although it was created last.
    world.DontDestroyOnLoad(keeper);
    Take();

    world.SetApplicationPaused(true);
    EXPECT_THAT(Take(), ElementsAre("keeper.Pause", "a.Pause", "child.Pause"));
    world.SetApplicationPaused(false);
    EXPECT_THAT(Take(), ElementsAre("keeper.Resume", "a.Resume", "child.Resume"));
}

TEST_F(Lifecycle, WhileTheApplicationIsPausedNoGameTimePassesAndNothingRuns) {
    HookRecorder& a = Add(world.CreateGameObject("A"), "a");
    Frame();
    int resumed = 0;
    // The lambda takes the counter as a parameter and captures nothing, because the closure is a
    // temporary that is gone after this statement while the coroutine lives on. The reference
    // stays good: the counter lasts to the end of the test body, after which no frame is stepped.
    a.StartRoutine([](int& count) -> Engine::Routine {
        co_await Engine::Seconds{0.5f};
        ++count;
    }(resumed));
    const float before = world.GetTime().Now();
    const auto stepsBefore = world.GetTime().PhysicsStepCount();
    world.SetApplicationPaused(true);
    Add(world.CreateGameObject("B"), "b"); // enabled during the pause: starts after it
    Take();
    // Sixty frames of 1/15 s make four seconds, far more than the half second the routine waits
    // for, so game time passing during the pause would show in the checks below.
    for (int frame = 0; frame < 60; ++frame) world.Step(1.0f / 15);
    EXPECT_THAT(Take(), IsEmpty()) << "no Start, FixedUpdate, Update or LateUpdate";
    EXPECT_EQ(world.GetTime().Now(), before);
    EXPECT_EQ(world.GetTime().PhysicsStepCount(), stepsBefore);
    EXPECT_EQ(resumed, 0) << "a routine waiting for seconds waits on";

    world.SetApplicationPaused(false);
    // Discards the Resume entries logged by lifting the pause.
    Take();
    Frame();
    EXPECT_THAT(Take(), ElementsAre("b.Start", "a.FixedUpdate", "b.FixedUpdate", "a.Update", "b.Update", "a.LateUpdate",
                                    "b.LateUpdate"));
    EXPECT_GT(world.GetTime().Now(), before);
}

} // namespace
