/*
 * Checks that objects and components built inside a ConstructionScope run no hook until the
 * outermost scope closes, and then wake in a fixed order. Abandoning a scope removes what was
 * built in it, without running any hook. The components record their hooks in a shared log, and
 * Take() returns the entries and empties it, so each expectation covers only what happened since
 * the last call. The blocks in braces matter, because a scope does its work when it is destroyed.
 */
#include "engine/core/World.hpp"
#include "tests/engine/core/HookRecorder.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using Engine::GameObject;
using Engine::Ref;
using Engine::World;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using TestSupport::HookLog;
using TestSupport::HookRecorder;

namespace {

using Construction = TestSupport::HookWorld;

TEST_F(Construction, BuiltObjectsWakeTogetherWhenTheScopeClosesParentsFirst) {
    GameObject* parent = nullptr;
    {
        World::ConstructionScope scope(world);
        parent = &world.CreateGameObject("Parent");
        GameObject& child = world.CreateGameObject("Child", parent->GetTransform());
        // The child gets its component before the parent gets any, so the order expected below
        // comes from the hierarchy and not from the order of adding.
        Add(child, "child").onAwake = [&](HookRecorder&) {
            // Everything built in the scope exists by the time anything wakes.
            EXPECT_EQ(parent->Components().size(), 2u);
        };
        Add(*parent, "p1");
        Add(*parent, "p2");
        EXPECT_TRUE(world.IsConstructing());
        EXPECT_THAT(Take(), IsEmpty());
    }
    EXPECT_FALSE(world.IsConstructing());
    EXPECT_THAT(Take(),
                ElementsAre("p1.Awake", "p1.OnEnable", "p2.Awake", "p2.OnEnable", "child.Awake", "child.OnEnable"));
    // Start does not run when the scope closes but in the next step, in the same order as the
    // waking.
    world.Step(0.02f);
    EXPECT_THAT(TestSupport::Only(Take(), {".Start"}), ElementsAre("p1.Start", "p2.Start", "child.Start"));
}

TEST_F(Construction, NestedScopesWakeWhenTheOutermostCloses) {
    GameObject& older = world.CreateGameObject("Older");
    Add(older, "old");
    // Drops the hooks that ran when the older object got its component, so that they do not count
    // below.
    Take();
    {
        World::ConstructionScope outer(world);
        Add(world.CreateGameObject("A"), "a");
        {
            World::ConstructionScope inner(world);
            Add(world.CreateGameObject("B"), "b");
            Add(older, "added");
        }
        // The inner scope has closed by now, but the outer one is still open, so nothing may have
        // woken.
        EXPECT_THAT(Take(), IsEmpty());
    }
    EXPECT_THAT(Take(), ElementsAre("added.Awake", "added.OnEnable", "a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"))
        << "older objects that got components first, then the new ones in the order they were made";
}

TEST_F(Construction, ObjectMadeInactiveInTheScopeDoesNotWakeUntilActivated) {
    GameObject* templateObject = nullptr;
    {
        World::ConstructionScope scope(world);
        templateObject = &world.CreateGameObject("Template");
        Add(*templateObject, "t");
        // Switched off before the scope closes, so even Awake has to wait for the first
        // activation.
        templateObject->SetActive(false);
    }
    world.Step(0.02f);
    EXPECT_THAT(Take(), IsEmpty());
    templateObject->SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("t.Awake", "t.OnEnable"));
}

TEST_F(Construction, AbandonLeavesNothingBehindAndRunsNoHook) {
    GameObject& older = world.CreateGameObject("Older");
    HookRecorder& kept = Add(older, "kept");
    Take();
    // A Ref turns false once its target is gone, so it can be asked after the scope is abandoned.
    // A plain pointer would dangle.
    Ref<GameObject> empty, leaf;
    Ref<HookRecorder> added;
    {
        World::ConstructionScope scope(world);
        empty = &world.CreateGameObject("Empty"); // no component at all
        leaf = &world.CreateGameObject("Leaf", empty->GetTransform());
        Add(*leaf, "leaf");
        // Attached to an object from outside the scope. The child count below shows that the older
        // parent has let go of it.
        world.CreateGameObject("UnderOlder", older.GetTransform());
        added = Add(older, "added");
        scope.Abandon();
    }
    EXPECT_THAT(Take(), IsEmpty());
    EXPECT_FALSE(empty);
    EXPECT_FALSE(leaf);
    EXPECT_FALSE(added);
    EXPECT_EQ(scene.Roots().size(), 1u);
    EXPECT_EQ(older.GetTransform().ChildCount(), 0u);
    ASSERT_EQ(older.Components().size(), 1u);
    // The surviving component must be the same object as before, not one made anew.
    EXPECT_EQ(older.Components()[0].get(), &kept);

    // What is left still works as before.
    Add(older, "later");
    EXPECT_THAT(Take(), ElementsAre("later.Awake", "later.OnEnable"));
}

TEST_F(Construction, AbandonedInnerScopeKeepsWhatTheOuterScopeBuilt) {
    GameObject* outerObject = nullptr;
    Ref<GameObject> innerObject;
    {
        World::ConstructionScope outer(world);
        outerObject = &world.CreateGameObject("Outer");
        Add(*outerObject, "outer");
        {
            World::ConstructionScope inner(world);
            innerObject = &world.CreateGameObject("Inner", outerObject->GetTransform());
            Add(*innerObject, "inner");
            // What counts is the scope in which the component was added, not the one that built
            // its object: "extra" goes while "outer" stays.
            Add(*outerObject, "extra"); // added by the inner scope to an object of the outer one
            inner.Abandon();
        }
        EXPECT_FALSE(innerObject);
    }
    EXPECT_THAT(Take(), ElementsAre("outer.Awake", "outer.OnEnable"));
    EXPECT_EQ(outerObject->Components().size(), 1u);
    EXPECT_EQ(outerObject->GetTransform().ChildCount(), 0u);
}

TEST_F(Construction, ObjectsCreatedWhileWakingWakeAtOnce) {
    {
        World::ConstructionScope scope(world);
        // This hook runs while the outer scope is closing. The scope opened inside it must wake
        // its member as soon as it closes, so the member's hooks land between the pool's Awake and
        // its OnEnable.
        Add(world.CreateGameObject("Pool"), "pool").onAwake = [&](HookRecorder& self) {
            // A pool filling itself at creation, from templates built in scopes of their own.
            World::ConstructionScope fill(self.GetWorld());
            Add(self.GetWorld().CreateGameObject("Member", self.GetTransform()), "member");
        };
    }
    EXPECT_THAT(Take(), ElementsAre("pool.Awake", "member.Awake", "member.OnEnable", "pool.OnEnable"));
}

} // namespace
