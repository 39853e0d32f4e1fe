/*
 * Checks how a hook raises its two sorts of listener: bindings, which name an operation on a
 * target object, and callables added at run time. The fixture supplies a type registry, a world
 * and helpers that turn an object and an operation name into a binding. A test attaches listeners,
 * raises the hook and compares a log or the state left behind, so order is checked as well as
 * effect. The later tests change, re-enter, break or copy a hook.
 */
#include "engine/core/World.hpp"
#include "engine/scene/AssetStore.hpp"
#include "engine/scene/Event.hpp"
#include "tests/engine/scene/SceneTestTypes.hpp"

#include <gtest/gtest.h>

using namespace Engine;
using SceneTest::Kind;
using SceneTest::Target;

namespace {

// The log behind SceneTest::Calls() is shared between tests, so the constructor empties it;
// entries of an earlier test would otherwise fail the exact comparisons.
struct EventTest : ::testing::Test {
    EventTest() {
        SceneTest::RegisterTestTypes(registry);
        SceneTest::Calls().clear();
    }

    Target& MakeTarget(const std::string& name) { return world.CreateGameObject(name).AddComponent<Target>(); }
    // Resolves the operation by name through the registered type of the target, so the type must
    // be registered first. An unknown name fails the test but still returns the binding, with a
    // null operation. The argument mode keeps its default.
    EventBinding Bind(Object& target, std::string_view operation) {
        EventBinding binding;
        binding.target = &target;
        binding.targetType = registry.TypeOf(target);
        binding.operation = binding.targetType->FindOperation(operation);
        EXPECT_NE(binding.operation, nullptr) << operation;
        return binding;
    }
    // U has to be the exact parameter type of the operation, which is why callers spell it out: a
    // bare "Attack" would deduce a character pointer instead of std::string.
    template <class U> EventBinding BindConstant(Object& target, std::string_view operation, U value) {
        EventBinding binding = Bind(target, operation);
        // The box is created for U, and that is what makes the cast of its untyped storage on the
        // next line valid.
        auto constant = std::make_shared<BoxedValue>(ValueTypeOf<U>());
        *static_cast<U*>(constant->Get()) = std::move(value);
        binding.arguments = EventBinding::Arguments::Constant;
        binding.constant = std::move(constant);
        return binding;
    }

    // Declared before the world, so it is destroyed after it.
    TypeRegistry registry;
    World world;
    std::vector<std::string>& calls = SceneTest::Calls();
};

} // namespace

TEST_F(EventTest, BoundListenersRunFirstInDataOrderThenRunTimeListenersInOrder) {
    Target& a = MakeTarget("A");
    Target& b = MakeTarget("B");
    Event<> hook;
    // The two sorts are added alternately on purpose: order of adding alone would put "runtime 1"
    // first. Bindings keep their own order, B before A.
    hook.AddListener([&] { calls.push_back("runtime 1"); });
    hook.AddBinding(Bind(b, "Ping"));
    hook.AddListener([&] { calls.push_back("runtime 2"); });
    hook.AddBinding(Bind(a, "Ping"));
    hook.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"B.Ping", "A.Ping", "runtime 1", "runtime 2"}));
}

TEST_F(EventTest, BoundListenersReceiveTheirConstantOfEveryKind) {
    Target& t = MakeTarget("T");
    GameObject& other = world.CreateGameObject("Other");
    auto& config = world.System<AssetStore>().Create<SceneTest::Config>("Gold");
    Event<> hook;
    hook.AddBinding(BindConstant<std::int32_t>(t, "TakeInt", -4));
    hook.AddBinding(BindConstant<float>(t, "TakeFloat", 0.5f));
    hook.AddBinding(BindConstant<bool>(t, "TakeBool", true));
    hook.AddBinding(BindConstant<std::string>(t, "TakeText", "Attack"));
    hook.AddBinding(BindConstant<Ref<GameObject>>(t, "TakeObject", &other));
    hook.AddBinding(BindConstant<Ref<SceneTest::Config>>(t, "TakeConfig", &config));
    hook.AddBinding(BindConstant<Kind>(t, "TakeKind", Kind::BigAxe));
    hook.Invoke();
    EXPECT_EQ(calls,
              (std::vector<std::string>{"T.TakeInt -4", "T.TakeFloat 0.500000", "T.TakeBool true", "T.TakeText Attack",
                                        "T.TakeObject Other", "T.TakeConfig Gold", "T.TakeKind 4"}));
}

TEST_F(EventTest, PassedOnArgumentsReachTheOperationAndTheRunTimeListeners) {
    Target& t = MakeTarget("T");
    Event<Kind, std::int32_t> hook;
    EventBinding binding = Bind(t, "Added");
    // PassOn hands the hook's own values, 1 for Sword and 12, to the operation. The Ping binding
    // below keeps the default mode and runs without arguments on the same hook.
    binding.arguments = EventBinding::Arguments::PassOn;
    hook.AddBinding(binding);
    hook.AddBinding(Bind(t, "Ping"));
    hook.AddListener([&](Kind kind, std::int32_t count) {
        calls.push_back("runtime " + std::to_string(static_cast<int>(kind)) + " " + std::to_string(count));
    });
    hook.Invoke(Kind::Sword, 12);
    EXPECT_EQ(calls, (std::vector<std::string>{"T.Added 1 12", "T.Ping", "runtime 1 12"}));
}

TEST_F(EventTest, EngineOperationsAreBindable) {
    Target& t = MakeTarget("T");
    GameObject& lamp = world.CreateGameObject("Lamp");
    Event<> hook;
    hook.AddBinding(BindConstant<bool>(lamp, "SetActive", false));
    hook.AddBinding(BindConstant<bool>(t, "SetEnabled", false));
    hook.Invoke();
    EXPECT_FALSE(lamp.ActiveSelf());
    EXPECT_FALSE(t.IsEnabled());
}

TEST_F(EventTest, AListenerWhoseTargetWasDestroyedIsSkipped) {
    Target& gone = MakeTarget("Gone");
    Target& kept = MakeTarget("Kept");
    Event<> hook;
    hook.AddBinding(Bind(gone, "Ping"));
    hook.AddBinding(Bind(kept, "Ping"));
    world.Destroy(gone.GetGameObject());
    // The raise comes after a step, so the destroyed object has gone by then; the binding behind
    // it must still run.
    world.Step(0.02f);
    hook.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"Kept.Ping"}));
}

TEST_F(EventTest, RemovedRunTimeListenersStopRunning) {
    Event<std::int32_t> hook;
    std::vector<int> seen;
    ListenerId first = hook.AddListener([&](std::int32_t v) { seen.push_back(v); });
    hook.AddListener([&](std::int32_t v) { seen.push_back(v * 10); });
    hook.Invoke(1);
    // The first removal finds the listener and returns true, the second finds nothing and returns
    // false. Raising with 2 then adds just 20, from the listener that multiplies by ten.
    EXPECT_TRUE(hook.RemoveListener(first));
    EXPECT_FALSE(hook.RemoveListener(first));
    hook.Invoke(2);
    EXPECT_EQ(seen, (std::vector<int>{1, 10, 20}));
    EXPECT_EQ(hook.ListenerCount(), 1u);
    hook.RemoveAllListeners();
    hook.Invoke(3);
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(EventTest, ChangesWhileRaisingFollowTheDocumentedRules) {
    Event<> hook;
    std::vector<std::string> seen;
    // Declared ahead of the lambdas, which capture them by reference and read them during the
    // raise, after AddListener has filled them in.
    ListenerId self, later, added;
    self = hook.AddListener([&] {
        seen.push_back("self");
        hook.RemoveListener(self); // removing the running listener
        hook.RemoveListener(later);
        added = hook.AddListener([&] { seen.push_back("added"); });
    });
    later = hook.AddListener([&] { seen.push_back("later"); });
    hook.AddListener([&] { seen.push_back("last"); });
    hook.Invoke();
    EXPECT_EQ(seen, (std::vector<std::string>{"self", "last"}));
    seen.clear();
    hook.Invoke();
    EXPECT_EQ(seen, (std::vector<std::string>{"last", "added"}));
}

TEST_F(EventTest, AListenerRaisingItsOwnHookSeesAdditionsOnlyAfterTheOutermostRaise) {
    Event<std::int32_t> hook;
    std::vector<std::string> seen;
    hook.AddListener([&](std::int32_t depth) {
        seen.push_back("outer " + std::to_string(depth));
        // Depth 0 adds a listener and raises again with 1. The nested raise must not run the
        // addition, nor may the rest of the outer one, so neither "new 1" nor "new 0" appears.
        // Raising with 2 later runs it and adds no more.
        if (depth == 0) {
            hook.AddListener([&](std::int32_t d) { seen.push_back("new " + std::to_string(d)); });
            hook.Invoke(1);
        }
    });
    hook.Invoke(0);
    EXPECT_EQ(seen, (std::vector<std::string>{"outer 0", "outer 1"}));
    seen.clear();
    hook.Invoke(2);
    EXPECT_EQ(seen, (std::vector<std::string>{"outer 2", "new 2"}));
}

TEST_F(EventTest, AListenerThatThrowsLeavesTheHookUsable) {
    Event<> hook;
    // Hides the fixture's log of the same name. The count goes to 1 in the raise that throws, then
    // to 2 and 3 in the next one.
    int calls = 0;
    bool fail = true;
    hook.AddListener([&] {
        ++calls;
        if (fail) {
            hook.AddListener([&] { ++calls; });
            throw std::runtime_error("listener failed");
        }
    });
    EXPECT_THROW(hook.Invoke(), std::runtime_error);
    fail = false;
    hook.Invoke();
    EXPECT_EQ(calls, 3); // the listener added before the throw joined
}

TEST_F(EventTest, ACopyOfAHookCallsTheSameListenersAndChangesApart) {
    Target& t = MakeTarget("T");
    Event<> original;
    original.AddBinding(Bind(t, "Ping"));
    ListenerId id = original.AddListener([&] { calls.push_back("runtime"); });
    Event<> copy = original;
    // The id handed out by the original also works on the copy, and removing it there leaves the
    // original's listener in place.
    copy.RemoveListener(id);
    copy.AddListener([&] { calls.push_back("copy only"); });
    original.Invoke();
    copy.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"T.Ping", "runtime", "T.Ping", "copy only"}));
}
