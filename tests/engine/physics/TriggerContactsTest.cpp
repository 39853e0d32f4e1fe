/*
 * Drives a real World and checks which trigger contacts are delivered, to whom and in what order.
 * A test usually builds two objects with Make, changes something, runs PhysicsStep and compares
 * the text log that the objects' ContactLog components share. Take empties that log as it reads
 * it, so a comparison covers just what was heard since the last one. The expected order matters as
 * well: the object whose collider was enabled first hears first.
 */
#include "engine/core/World.hpp"
#include "engine/physics/CharacterController.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace Engine;

namespace {

// Writes every contact its object hears of into a shared log.
class ContactLog : public Behaviour {
public:
    // Keeps a reference, so objects with this component write into one list, and the order of the
    // entries is the order of delivery across objects.
    explicit ContactLog(std::vector<std::string>& log) : log_(log) {}
    // The receiver is written by name and the other party by tag: "A enter Player" means that A
    // heard of the object tagged Player.
    void OnTriggerEnter(GameObject& other) override { log_.push_back(ObjectName() + " enter " + other.GetTag()); }
    void OnTriggerExit(GameObject& other) override { log_.push_back(ObjectName() + " exit " + other.GetTag()); }

private:
    std::vector<std::string>& log_;
};

// What makes an object count as moving: nothing, a Rigidbody beside its collider, or a
// CharacterController in place of the sphere.
enum class Body { None, Kinematic, Mover };

// One half of a contact pair, holding the two properties that decide whether an overlap counts.
struct Side {
    bool trigger;
    Body body;
};

class TriggerContacts : public ::testing::Test {
protected:
    // Make names no scene for its objects, so one is created before any test body runs.
    TriggerContacts() { world.CreateScene("Test"); }

    // Builds one half of a pair. Objects made earlier get the older collider, and the expected log
    // order relies on that, so swapping two Make calls would swap the expected entries.
    GameObject& Make(const std::string& name, const std::string& tag, Side side, Vec3 position) {
        GameObject& object = world.CreateGameObject(name);
        object.SetTag(tag);
        object.GetTransform().SetPosition(position);
        // The mover gets no SphereCollider: its CharacterController carries the isTrigger flag
        // itself and takes part in contacts as a shape.
        if (side.body == Body::Mover) {
            object.AddComponent<CharacterController>().isTrigger = side.trigger;
        } else {
            object.AddComponent<SphereCollider>().isTrigger = side.trigger;
            if (side.body == Body::Kinematic) object.AddComponent<Rigidbody>();
        }
        object.AddComponent<ContactLog>(log);
        return object;
    }
    // Moves the entries out and leaves an empty list behind in one step, so no entry is compared
    // twice.
    std::vector<std::string> Take() { return std::exchange(log, {}); }
    // Advances by exactly one fixed delta, which is what one physics step takes; contacts are not
    // refreshed without it.
    void PhysicsStep() { world.Step(world.GetTime().FixedDeltaTime()); }

    World world;
    std::vector<std::string> log;
};

// One row of the pairing table; touches says whether the overlap should be reported at all.
struct PairCase {
    const char* name;
    Side a, b;
    bool touches;
};

// An overlap is reported when at least one side is a trigger and at least one side has a body. Two
// static triggers fail the second condition, and two solid moving bodies fail the first.
TEST_F(TriggerContacts, OverlapCountsOnlyWithATriggerAndAMovingBody) {
    const PairCase cases[] = {
        {"trigger and solid kinematic body", {true, Body::None}, {false, Body::Kinematic}, true},
        {"trigger on the kinematic body and a static solid", {true, Body::Kinematic}, {false, Body::None}, true},
        {"trigger and a character mover", {true, Body::None}, {false, Body::Mover}, true},
        {"two triggers, one moving", {true, Body::None}, {true, Body::Kinematic}, true},
        {"two static triggers", {true, Body::None}, {true, Body::None}, false},
        {"trigger and static solid", {true, Body::None}, {false, Body::None}, false},
        {"two solid moving bodies", {false, Body::Kinematic}, {false, Body::Mover}, false},
    };
    for (const PairCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& a = Make("A", "Base", c.a, {0, 0, 0});
        // At 0.4 apart the default shapes overlap; the later move to x = 5 pulls them clear of
        // each other.
        GameObject& b = Make("B", "Player", c.b, {0.4f, 0, 0});
        PhysicsStep();
        // Stays empty for pairs that do not count, so the same comparison also proves that neither
        // enter nor exit was delivered.
        std::vector<std::string> expected;
        if (c.touches) expected = {"A enter Player", "B enter Base"};
        EXPECT_EQ(Take(), expected);
        b.GetTransform().SetPosition({5, 0, 0});
        PhysicsStep();
        if (c.touches) expected = {"A exit Player", "B exit Base"};
        EXPECT_EQ(Take(), expected);
        world.Destroy(a);
        world.Destroy(b);
        // Lets the destroyed pair leave the physics world before the next row puts new objects in
        // the same place.
        PhysicsStep();
    }
}

// A contact that already exists is changed twice. After each of the two actions one physics step
// runs, and the log must hold exactly the entries listed for it.
struct SequenceCase {
    const char* name;
    std::function<void(GameObject& volume, GameObject& walker)> act;
    std::vector<std::string> afterAct;
    std::function<void(GameObject& volume, GameObject& walker)> then;
    std::vector<std::string> afterThen;
};

// Leaving, turning solid or losing the body ends a contact with an exit on both sides, while
// disabling the collider or deactivating its object ends it without a word. Whichever way it
// ended, overlapping again counts as a new enter.
TEST_F(TriggerContacts, ChangesDuringAContactFollowTheLifecycle) {
    // Looks the collider up by its base type, so the cases need not know which shape Make added.
    auto collider = [](GameObject& o) { return o.GetComponent<Collider>(); };
    const SequenceCase cases[] = {
        {"staying inside gives no second enter",
         [](GameObject&, GameObject&) {},
         {},
         [](GameObject&, GameObject& w) {
             // From 0.5 to 0.3 the walker moves but never leaves the volume, so the contact merely
             // continues.
             w.GetTransform().SetPosition({0.3f, 0, 0});
         },
         {}},
        {"leaving gives exit on both",
         [](GameObject&, GameObject& w) {
             w.GetTransform().SetPosition({9, 0, 0});
         },
         {"Volume exit Player", "Walker exit Base"},
         [](GameObject&, GameObject& w) {
             w.GetTransform().SetPosition({0, 0, 0});
         },
         {"Volume enter Player", "Walker enter Base"}},
        {"disabled collider drops the contact silently, enabling inside enters again",
         [&](GameObject&, GameObject& w) { collider(w)->SetEnabled(false); },
         {},
         [&](GameObject&, GameObject& w) { collider(w)->SetEnabled(true); },
         {"Volume enter Player", "Walker enter Base"}},
        {"deactivated object drops the contact silently, activating inside enters again",
         [](GameObject& v, GameObject&) { v.SetActive(false); },
         {},
         // The walker's collider is now the older one, so it hears first.
         [](GameObject& v, GameObject&) { v.SetActive(true); },
         {"Walker enter Base", "Volume enter Player"}},
        {"a volume that turns solid ends the contact",
         [&](GameObject& v, GameObject&) { collider(v)->isTrigger = false; },
         {"Volume exit Player", "Walker exit Base"},
         [](GameObject&, GameObject&) {},
         {}},
        {"a disabled moving body leaves a static pair that does not count",
         [](GameObject&, GameObject& w) { w.GetComponent<Rigidbody>()->SetEnabled(false); },
         {"Volume exit Player", "Walker exit Base"},
         [](GameObject&, GameObject& w) { w.GetComponent<Rigidbody>()->SetEnabled(true); },
         {"Volume enter Player", "Walker enter Base"}},
    };
    for (const SequenceCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The volume is made first and so hears first, which is why its entry leads in most of the
        // expected lists.
        GameObject& volume = Make("Volume", "Base", {true, Body::None}, {0, 0, 0});
        GameObject& walker = Make("Walker", "Player", {false, Body::Kinematic}, {0.5f, 0, 0});
        PhysicsStep();
        // An assertion that stops the test, because the rows below mean nothing unless the pair is
        // already touching.
        ASSERT_EQ(Take(), (std::vector<std::string>{"Volume enter Player", "Walker enter Base"}));
        c.act(volume, walker);
        PhysicsStep();
        EXPECT_EQ(Take(), c.afterAct);
        c.then(volume, walker);
        PhysicsStep();
        EXPECT_EQ(Take(), c.afterThen);
        world.Destroy(volume);
        world.Destroy(walker);
        PhysicsStep();
        // Some rows end while the pair still touches, so whatever the clean-up logged is thrown
        // away before the next row starts.
        Take();
    }
}

// The first receiver switches off the other collider in the middle of a delivery. The walker must
// then hear nothing, neither the enter still due to it nor an exit later.
TEST_F(TriggerContacts, AContactThatDisablesTheOtherColliderEndsItsDelivery) {
    GameObject& volume = Make("Volume", "Base", {true, Body::None}, {0, 0, 0});
    GameObject& walker = Make("Walker", "Player", {false, Body::Kinematic}, {0.5f, 0, 0});
    // Volume hears first (enabled first); it switches the walker's collider off.
    struct Disabler : Behaviour {
        void OnTriggerEnter(GameObject& other) override { other.GetComponent<Collider>()->SetEnabled(false); }
    };
    // Joins the ContactLog that Make already added, so the volume both logs the enter and disables
    // the walker's collider.
    volume.AddComponent<Disabler>();
    PhysicsStep();
    EXPECT_EQ(Take(), (std::vector<std::string>{"Volume enter Player"}));
    // The pair is forgotten at once and not merely muted, which is why the next step has no exit
    // to deliver.
    EXPECT_EQ(world.System<PhysicsWorld>().ContactCount(), 0u);
    PhysicsStep();
    EXPECT_TRUE(Take().empty());
    (void)walker;
}

// The walker starts at x = 9, far from the volume, and its FixedUpdate brings it to 0.2. An enter
// in that same step shows that contacts are worked out from the positions the fixed updates leave
// behind.
TEST_F(TriggerContacts, ContactsAreComputedAfterTheFixedUpdates) {
    GameObject& volume = Make("Volume", "Base", {true, Body::None}, {0, 0, 0});
    GameObject& walker = Make("Walker", "Player", {false, Body::Kinematic}, {9, 0, 0});
    struct Stepper : Behaviour {
        void FixedUpdate() override { GetTransform().SetPosition({0.2f, 0, 0}); }
    };
    walker.AddComponent<Stepper>();
    world.Step(0.0f); // runs the starts; no physics step yet
    PhysicsStep();
    EXPECT_EQ(Take(), (std::vector<std::string>{"Volume enter Player", "Walker enter Base"}));
    (void)volume;
}

TEST_F(TriggerContacts, ShapesFollowTheirTransformRotationAndScale) {
    // Built by hand because Make adds only spheres and movers; with no tag set, the walker's
    // entries call it "Untagged".
    GameObject& volume = world.CreateGameObject("Volume");
    volume.AddComponent<ContactLog>(log);
    auto& box = volume.AddComponent<BoxCollider>();
    box.isTrigger = true;
    box.size = {1, 1, 10}; // a long bar along local Z
    // Unrotated, the bar reaches just 0.5 along X, so a walker at x = 4 is outside it.
    GameObject& walker = Make("Walker", "Player", {false, Body::Kinematic}, {4, 0, 0});
    walker.GetComponent<SphereCollider>()->radius = 0.2f;
    PhysicsStep();
    EXPECT_TRUE(Take().empty());
    // After the turn the 10 long side reaches x = 5 and covers the walker at 4.
    volume.GetTransform().SetEulerAngles({0, 90, 0}); // the bar now lies along X
    PhysicsStep();
    EXPECT_EQ(Take(), (std::vector<std::string>{"Volume enter Player", "Walker enter Untagged"}));
    // The scale applies to local Z, the long side, even though it now points along X: 10 * 0.5 =
    // 5. The walker's near edge is at 4 - 0.2 = 3.8, beyond the new end.
    volume.GetTransform().SetLocalScale({1, 1, 0.5f}); // 5 long: ends at x = 2.5
    PhysicsStep();
    EXPECT_EQ(Take(), (std::vector<std::string>{"Volume exit Player", "Walker exit Untagged"}));
}

} // namespace
