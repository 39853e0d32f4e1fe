/*
 * Tests when the world removes objects, components and scenes, and which hooks run as they go.
 * Each test builds objects, asks for a removal from inside a hook or between frames, and compares
 * the shared log with the expected sequence. The log adds up until Take empties it, so a Take
 * before the step under test drops the entries of the setup. Apart from unloading a scene between
 * frames, removal waits for the end of a frame, so a plain reference to a destroyed object may be
 * used only until then.
 */
#include "engine/core/World.hpp"
#include "tests/engine/core/HookRecorder.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using Engine::GameObject;
using Engine::Ref;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using TestSupport::HookLog;
using TestSupport::HookRecorder;

namespace {

class Destruction : public TestSupport::HookWorld {
protected:
    // Only the lifecycle hooks are logged, unless updates are asked for.
    HookRecorder& Add(GameObject& object, const std::string& label, bool logUpdates = false) {
        // The qualifier is needed: this method hides the base's, and an unqualified call would
        // find this one again through its default argument and recurse without end. Awake and
        // OnEnable may be logged before the flag is set, which makes no difference because the
        // flag mutes only the three update hooks.
        HookRecorder& recorder = HookWorld::Add(object, label);
        recorder.logUpdates = logUpdates;
        return recorder;
    }
};

TEST_F(Destruction, DestroyedObjectLivesToTheEndOfTheFrameThenGoesChildrenFirst) {
    GameObject& parent = world.CreateGameObject("P");
    GameObject& child = world.CreateGameObject("C", parent.GetTransform());
    Add(parent, "p");
    Add(child, "c");
    HookRecorder& killer = Add(world.CreateGameObject("Killer"), "k", true);
    // Runs once, since in the next frame the captured reference would name an object that is gone.
    // Clearing onUpdate stands last because it drops the very lambda that is running, together
    // with its captures.
    killer.onUpdate = [&](HookRecorder& self) {
        self.GetWorld().Destroy(parent);
        self.onUpdate = nullptr;
    };
    Frame();
    Take();
    EXPECT_EQ(scene.Find("P"), nullptr);

    // Parents are disabled first, destroyed last.
    GameObject& again = world.CreateGameObject("P2");
    GameObject& inner = world.CreateGameObject("C2", again.GetTransform());
    Add(again, "p");
    Add(inner, "c");
    Frame();
    killer.onUpdate = [&](HookRecorder& self) {
        self.GetWorld().Destroy(again);
        EXPECT_TRUE(again.ActiveInHierarchy()) << "still active until the end of the frame";
        EXPECT_TRUE(again.IsDestroyPending());
        self.onUpdate = nullptr;
    };
    // Drops the whole setup, Start included, so that the list below holds just the frame in which
    // Destroy is called.
    Take();
    Frame();
    // Destroy is called in k.Update, yet k.LateUpdate still comes before the first OnDisable. Both
    // OnDisable calls are over before the first OnDestroy.
    EXPECT_THAT(Take(), ElementsAre("k.FixedUpdate", "k.Update", "k.LateUpdate", "p.OnDisable", "c.OnDisable",
                                    "c.OnDestroy", "p.OnDestroy"));
}

TEST_F(Destruction, RefsReadAsNoneOnceTheirObjectIsGone) {
    GameObject& object = world.CreateGameObject("A");
    HookRecorder& first = Add(object, "first");
    HookRecorder& second = Add(object, "second");
    // The references are made from a pointer, from an object, and by converting a reference to a
    // derived type into one to its base. The last must be cleared like the others.
    Ref<GameObject> objectRef = &object;
    Ref<HookRecorder> firstRef = first;
    Ref<Engine::Component> secondRef = Ref<HookRecorder>(second);

    world.Destroy(first);
    EXPECT_EQ(firstRef.Get(), &first) << "destruction waits for the end of the frame";
    Frame();
    EXPECT_FALSE(firstRef);
    // Destroying a component leaves its object and its sibling in place, so the lookup by type now
    // finds the second recorder.
    EXPECT_EQ(object.GetComponent<HookRecorder>(), &second);
    EXPECT_EQ(objectRef.Get(), &object);

    world.Destroy(object);
    Frame();
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(secondRef.Get(), nullptr);
    EXPECT_TRUE(secondRef == nullptr);
}

TEST_F(Destruction, DestroyingTheSameThingTwiceInAFrameDestroysItOnce) {
    GameObject& parent = world.CreateGameObject("P");
    GameObject& child = world.CreateGameObject("C", parent.GetTransform());
    HookRecorder& spare = Add(world.CreateGameObject("Spare"), "s");
    Add(parent, "p");
    Add(child, "c");
    Frame();
    Take();
    world.Destroy(spare);
    world.Destroy(spare);
    world.Destroy(child); // queued first, so it goes first, and not again with its parent
    world.Destroy(parent);
    world.Destroy(parent);
    Frame();
    // Entries follow the queue: s, then c, then p. As the child has gone beforehand, the parent's
    // two hooks stand together instead of enclosing the child's OnDestroy.
    EXPECT_THAT(Take(),
                ElementsAre("s.OnDisable", "s.OnDestroy", "c.OnDisable", "c.OnDestroy", "p.OnDisable", "p.OnDestroy"));
}

TEST_F(Destruction, ObjectThatNeverWokeGoesWithoutHooks) {
    GameObject& object = world.CreateGameObject("Sleeper");
    // Must come before Add: on an active object the recorder would wake at once and then be due
    // its OnDisable and OnDestroy.
    object.SetActive(false);
    Add(object, "z");
    world.Destroy(object);
    Frame();
    EXPECT_THAT(Take(), IsEmpty());
    EXPECT_EQ(scene.Find("Sleeper"), nullptr);
}

TEST_F(Destruction, DestroyingFromOnDestroyIsHandledInTheSameFrame) {
    GameObject& first = world.CreateGameObject("First");
    GameObject& second = world.CreateGameObject("Second");
    Add(second, "second");
    // This request arrives while the end of the frame is already carrying out the first one, and
    // it must be served there rather than a frame later.
    Add(first, "first").onDestroy = [&](HookRecorder& self) { self.GetWorld().Destroy(second); };
    Frame();
    Take();
    world.Destroy(first);
    Frame();
    EXPECT_THAT(Take(), ElementsAre("first.OnDisable", "first.OnDestroy", "second.OnDisable", "second.OnDestroy"));
    EXPECT_TRUE(scene.Roots().empty());
}

TEST_F(Destruction, SceneUnloadedByItsOwnComponentGoesAtTheEndOfTheFrame) {
    Engine::Scene& other = world.CreateScene("Other");
    // Placed in Other explicitly. The unloader is created without a scene, lands in Main and so
    // goes with it.
    GameObject& survivor = world.CreateGameObject("Survivor", &other);
    HookRecorder& unloader = Add(world.CreateGameObject("Unloader"), "u", true);
    unloader.onUpdate = [&](HookRecorder& self) {
        self.GetWorld().UnloadScene(scene);
        self.onUpdate = nullptr;
    };
    Take();
    Frame();
    EXPECT_THAT(Take(),
                ElementsAre("u.Start", "u.FixedUpdate", "u.Update", "u.LateUpdate", "u.OnDisable", "u.OnDestroy"));
    ASSERT_EQ(world.Scenes().size(), 2u); // the persistent one and Other
    // With Main gone, the remaining ordinary scene becomes the active one. If there is none, as in
    // the next test, the active scene is null although the persistent scene exists.
    EXPECT_EQ(world.ActiveScene(), &other);
    EXPECT_EQ(other.Find("Survivor"), &survivor);
}

TEST_F(Destruction, UnloadingOutsideAFrameIsImmediateAndKeepsPersistentObjects) {
    GameObject& keeper = world.CreateGameObject("Keeper");
    GameObject& child = world.CreateGameObject("Child", keeper.GetTransform());
    world.DontDestroyOnLoad(child); // takes its whole root along
    Add(world.CreateGameObject("Local"), "local");
    Take();
    world.UnloadScene(scene);
    EXPECT_THAT(Take(), ElementsAre("local.OnDisable", "local.OnDestroy"));
    EXPECT_EQ(world.ActiveScene(), nullptr);
    EXPECT_EQ(world.PersistentScene().Find("Keeper/Child"), &child);

    world.UnloadScene(world.PersistentScene());
    EXPECT_TRUE(world.PersistentScene().Roots().empty()) << "its objects go, the scene itself stays";
}

TEST_F(Destruction, WorldTearDownDisablesAndDestroysEverythingOnce) {
    // Declared outside the block because the recorders still write to it while the world is
    // destroyed at the block's end.
    HookLog teardown;
    {
        Engine::World doomed;
        doomed.CreateScene("S");
        doomed.CreateGameObject("A").AddComponent<HookRecorder>(teardown, "a").logUpdates = false;
        GameObject& keeper = doomed.CreateGameObject("K");
        keeper.AddComponent<HookRecorder>(teardown, "k").onDestroy = [](HookRecorder& self) {
            self.GetWorld().UnloadScene(self.GetGameObject().GetScene()); // ignored while tearing down
        };
        doomed.DontDestroyOnLoad(keeper);
        doomed.Step(0.02f);
        // Leaves only what the world's destructor causes. There a, in the ordinary scene, goes
        // before k, which was moved to the persistent one.
        teardown.clear();
    }
    EXPECT_THAT(TestSupport::Only(teardown, {".OnDisable", ".OnDestroy"}),
                ElementsAre("a.OnDisable", "a.OnDestroy", "k.OnDisable", "k.OnDestroy"));
}

} // namespace
