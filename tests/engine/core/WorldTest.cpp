/*
 * Checks what a world does with its scenes, objects and systems: looking up components and paths,
 * choosing the active scene, moving objects between scenes, and running systems step by step. Most
 * tests create objects in the fixture's scene and compare the addresses that lookups return. The
 * system tests define small local types, have the world create them on request, and then step it
 * to see which hooks run and in what order.
 */
#include "engine/core/World.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;

namespace {

// Marker and Other carry no behaviour; they only give the lookups two distinct types to tell
// apart.
struct Marker : Behaviour {};
struct Other : Behaviour {};

class Worlds : public ::testing::Test {
protected:
    World world;
    // The first scene created becomes the active one, so objects created without a scene or parent
    // land here.
    Scene& scene = world.CreateScene("Level", 1);
};

TEST_F(Worlds, FindComponentsListsEachComponentBelowTheRootsOnceInactiveOnesIncluded) {
    GameObject& root = world.CreateGameObject("Root");
    Marker& onRoot = root.AddComponent<Marker>();
    GameObject& hidden = world.CreateGameObject("Hidden", root.GetTransform());
    // Switching off this object also hides Deep below it, though Deep itself was never switched
    // off.
    hidden.SetActive(false);
    Marker& inHidden = world.CreateGameObject("Deep", hidden.GetTransform()).AddComponent<Marker>();
    // Added after the one on Deep, yet expected before it: results follow the tree, with all
    // matches on one object before those of its children, and not the order of creation.
    Marker& second = root.AddComponent<Marker>();
    root.AddComponent<Other>();
    // Lives in the persistent scene, so a search limited to the fixture's scene must leave it out.
    world.CreateGameObject("Elsewhere", &world.PersistentScene()).AddComponent<Marker>();

    EXPECT_EQ(world.FindComponents<Marker>(scene), (std::vector<Marker*>{&onRoot, &second, &inHidden}));
    EXPECT_EQ(world.FindComponents<Marker>(scene, false), (std::vector<Marker*>{&onRoot, &second}));
}

TEST_F(Worlds, ComponentLookupsOnChildrenSkipInactiveObjectsUnlessAsked) {
    GameObject& root = world.CreateGameObject("Root");
    GameObject& off = world.CreateGameObject("Off", root.GetTransform());
    off.SetActive(false);
    Marker& hidden = off.AddComponent<Marker>();
    GameObject& leaf = world.CreateGameObject("Leaf", off.GetTransform());
    Other& top = root.AddComponent<Other>();

    EXPECT_EQ(root.GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Marker>(true), &hidden);
    // The lookup towards the parents has no such filter: it returns the component on the inactive
    // object without being asked to.
    EXPECT_EQ(leaf.GetComponentInParent<Marker>(), &hidden);
    EXPECT_EQ(leaf.GetComponentInParent<Other>(), &top);
    EXPECT_EQ(root.GetComponent<Marker>(), nullptr);
    EXPECT_EQ(root.GetComponents<Other>().size(), 1u);
}

TEST_F(Worlds, SceneFindFollowsPathsAcrossRootsOfTheSameName) {
    // The first Camp has no children, so a search that stopped at the first root with a matching
    // name would miss Smith.
    world.CreateGameObject("Camp");
    GameObject& camp = world.CreateGameObject("Camp");
    GameObject& smith = world.CreateGameObject("Smith", camp.GetTransform());
    EXPECT_EQ(scene.Find("Camp/Smith"), &smith);
    // When several roots match the whole path, the earliest one wins.
    EXPECT_EQ(scene.Find("Camp"), scene.Roots()[0].get());
    EXPECT_EQ(scene.Find("Camp/Trader"), nullptr);
    EXPECT_EQ(scene.RootObjects().size(), 2u);
}

TEST_F(Worlds, FirstSceneIsActiveAndUnloadingItActivatesTheNext) {
    // Creating a second scene does not take over the active role; that passes on only when the
    // first is unloaded.
    Scene& next = world.CreateScene("Next", 2);
    EXPECT_EQ(world.ActiveScene(), &scene);
    EXPECT_EQ(world.CreateGameObject("InActive").GetScene().GetName(), "Level");
    // The fixture's scene reference is not used after this call, because the scene it refers to is
    // gone.
    world.UnloadScene(scene);
    EXPECT_EQ(world.ActiveScene(), &next);
    EXPECT_EQ(next.BuildIndex(), 2);
    EXPECT_TRUE(world.PersistentScene().IsPersistent());
    EXPECT_EQ(world.PersistentScene().BuildIndex(), -1);
}

TEST_F(Worlds, MovingARootToAnotherSceneTakesItsChildren) {
    Scene& other = world.CreateScene("Other");
    GameObject& root = world.CreateGameObject("Root");
    GameObject& child = world.CreateGameObject("Child", root.GetTransform());
    // Only the root is named; the child changes scene with it and stays reachable under the same
    // path.
    world.MoveToScene(root, other);
    EXPECT_TRUE(scene.Roots().empty());
    EXPECT_EQ(&child.GetScene(), &other);
    EXPECT_EQ(other.Find("Root/Child"), &child);
}

TEST_F(Worlds, SystemsAreMadeOnceAndFoundByType) {
    // Counts finished frames, so its value shows how many steps reached it.
    struct Counter : WorldSystem {
        using WorldSystem::WorldSystem;
        int frames = 0;
        void OnFrameEnd() override { ++frames; }
    };
    // FindSystem only looks and gives null for a type not made yet, whereas System creates it on
    // first use and returns the same object afterwards.
    EXPECT_EQ(world.FindSystem<Counter>(), nullptr);
    Counter& counter = world.System<Counter>();
    EXPECT_EQ(&world.System<Counter>(), &counter);
    EXPECT_EQ(world.FindSystem<Counter>(), &counter);
    world.Step(0.02f);
    world.Step(0.02f);
    EXPECT_EQ(counter.frames, 2);
}

// A system belongs to the world that made it: another world that has made
// other types (or the same ones in another order) finds only its own.
TEST_F(Worlds, EachWorldFindsOnlyTheSystemsItMade) {
    struct First : WorldSystem {
        using WorldSystem::WorldSystem;
    };
    struct Second : WorldSystem {
        using WorldSystem::WorldSystem;
    };
    // The two worlds make the types in opposite orders, Second then First here and First then
    // Second in the fixture's world. A lookup by order of creation would hand back the wrong type.
    World other;
    Second& othersSecond = other.System<Second>();
    First& first = world.System<First>();
    // Checked while each world has one system, so a type made only in the other world must read as
    // null.
    EXPECT_EQ(world.FindSystem<Second>(), nullptr);
    EXPECT_EQ(other.FindSystem<First>(), nullptr);
    Second& second = world.System<Second>();
    First& othersFirst = other.System<First>();
    EXPECT_NE(&second, &othersSecond);
    EXPECT_EQ(world.FindSystem<First>(), &first);
    EXPECT_EQ(world.FindSystem<Second>(), &second);
    EXPECT_EQ(other.FindSystem<First>(), &othersFirst);
    EXPECT_EQ(other.FindSystem<Second>(), &othersSecond);
}

// Each system hears the hooks it overrides, or a base between overrides, in the
// order the systems were added; one added during a hook hears it in that pass.
TEST_F(Worlds, SystemsHearTheHooksTheyOverrideInTheOrderTheyWereAdded) {
    struct Logged : WorldSystem {
        using WorldSystem::WorldSystem;
        // Must be set before the first hook runs, since Note writes through it unchecked. All
        // systems share one list, which records their relative order.
        std::vector<std::string>* log = nullptr;
        void Note(const char* what) { log->push_back(what); }
    };
    struct Late : Logged {
        using Logged::Logged;
        void OnAnimate() override { Note("late animate"); }
        void OnDraw() override { Note("late draw"); }
    };
    struct Animates : Logged {
        using Logged::Logged;
        void OnAnimate() override {
            Note("animates animate");
            // Adds a system in the middle of the animate pass. The check keeps the second system
            // running this hook from creating it again, and the log is assigned before Late gets
            // its turn.
            if (!GetWorld().FindSystem<Late>()) GetWorld().System<Late>().log = log;
        }
    };
    // Overrides nothing itself, so it hears OnAnimate only through its base. It is still a type of
    // its own, and the world makes a separate system for it.
    struct AnimatesToo : Animates {
        using Animates::Animates;
    };
    struct Steps : Logged {
        using Logged::Logged;
        void OnPhysicsStep() override { Note("steps physics"); }
        void OnInput() override { Note("steps input"); }
        void OnFrameEnd() override { Note("steps frame end"); }
    };
    std::vector<std::string> heard;
    world.System<Animates>().log = &heard;
    world.System<Steps>().log = &heard;
    world.System<AnimatesToo>().log = &heard;
    // One fixed step's worth of time, so physics runs exactly once in this frame.
    world.Step(world.GetTime().FixedDeltaTime());
    // Hooks run phase by phase, not system by system. Both animate entries come from Animates and
    // AnimatesToo, and Late follows because it was added last; a pass that fixed its end in
    // advance would lose "late animate".
    EXPECT_EQ(heard, (std::vector<std::string>{"steps physics", "steps input", "animates animate", "animates animate",
                                               "late animate", "late draw", "steps frame end"}));
}

} // namespace
