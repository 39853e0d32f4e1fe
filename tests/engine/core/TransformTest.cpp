/*
 * Checks how a tree of transforms turns local position, rotation and scale into world placement
 * and back, and which writes it turns down. Tests build small trees through one fixture, write
 * through a local or a world setter and then read the other side, so the conversion is exercised
 * both ways. +Z is forward, and a yaw of 90 degrees turns it to +X, which is where most expected
 * numbers come from. Computed placements are compared through Near, while change counts are
 * compared exactly to tell a real move from a write that changes nothing.
 */
#include "engine/base/Log.hpp"
#include "engine/core/World.hpp"
#include "tests/engine/math/VectorMatchers.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Engine;
using TestSupport::Near;

namespace {

class Transforms : public ::testing::Test {
protected:
    World world;
    // Declared after world because its initializer calls into it; members are initialized in
    // declaration order.
    Scene& scene = world.CreateScene("Main");

    // Without a parent the object becomes a root. The returned reference is to the transform of an
    // object held by the fixture's world, so tests never free it.
    Transform& Make(const std::string& name, Transform* parent = nullptr) {
        return parent ? world.CreateGameObject(name, *parent).GetTransform()
                      : world.CreateGameObject(name).GetTransform();
    }
    // At (1, 2, 3), turned 90 degrees to the right, twice as large.
    Transform& MakeParent() {
        // With these values a local point (x, y, z) lands at (1 + 2z, 2 + 2y, 3 - 2x), which gives
        // the numbers expected of children below.
        Transform& parent = Make("Parent");
        parent.SetLocalPosition({1, 2, 3});
        parent.SetLocalEulerAngles({0, 90, 0});
        parent.SetLocalScale(Vec3(2));
        return parent;
    }
};

TEST_F(Transforms, WorldPlacementComposesTheParentsPositionRotationAndScale) {
    Transform& parent = MakeParent();
    Transform& child = Make("Child", &parent);
    child.SetLocalPosition({1, 0, 0});
    EXPECT_TRUE(Near(child.Position(), {1, 2, 1})) << "local +X is world -Z, scaled by 2";
    EXPECT_TRUE(Near(child.Forward(), Vectors::Right));
    EXPECT_TRUE(Near(child.LossyScale(), Vec3(2)));
    // The child's own +Z points along world +X and one unit counts double, so the point lies 2 to
    // the right of (1, 2, 1).
    EXPECT_TRUE(Near(child.TransformPoint({0, 0, 1}), {3, 2, 1}));

    // A world write is undone through the parent: the offset (-1, -2, -3) turned back is (3, -2,
    // -1), and halving it for the scale gives (1.5, -1, -0.5).
    child.SetPosition({0, 0, 0});
    EXPECT_TRUE(Near(child.LocalPosition(), {1.5f, -1, -0.5f}));
    EXPECT_TRUE(Near(child.Position(), {0, 0, 0}));
    // To face world forward the child must cancel the parent's 90 degrees, and -90 reads back as
    // 270.
    child.SetRotation(kIdentityRotation);
    EXPECT_TRUE(Near(child.LocalEulerAngles(), {0, 270, 0}));
    EXPECT_TRUE(Near(child.Forward(), Vectors::Forward));
}

// Parameter true keeps the world placement, false keeps the local values.
class ReparentKeeping : public Transforms, public ::testing::WithParamInterface<bool> {};

TEST_P(ReparentKeeping, SetParentKeepsTheWorldOrTheLocalPlacementAsAsked) {
    bool worldStays = GetParam();
    Transform& parent = MakeParent();
    Transform& object = Make("Object");
    object.SetLocalPosition({1, 0, 0});

    object.SetParent(&parent, worldStays);
    EXPECT_EQ(object.Parent(), &parent);
    if (worldStays) {
        // To stay put under a parent of scale 2, the object needs the local position (1.5, -1, 0)
        // and a local scale of 0.5.
        EXPECT_TRUE(Near(object.Position(), {1, 0, 0}));
        EXPECT_TRUE(Near(object.Forward(), Vectors::Forward));
        EXPECT_TRUE(Near(object.LossyScale(), Vec3(1)));
    } else {
        EXPECT_TRUE(Near(object.LocalPosition(), {1, 0, 0}));
        EXPECT_TRUE(Near(object.Position(), {1, 2, 1}));
        EXPECT_TRUE(Near(object.Forward(), Vectors::Right));
    }

    // Taken after the branch, so both cases go on to check that Detach leaves the object where it
    // now is, whichever way it was attached.
    Vec3 before = object.Position();
    object.Detach();
    EXPECT_EQ(object.Parent(), nullptr);
    EXPECT_TRUE(Near(object.Position(), before)) << "detaching keeps the world placement";
    // A detached object goes to the end of the scene's root list, after the parent created before
    // it.
    EXPECT_EQ(scene.Roots().back().get(), &object.GetGameObject());
}

INSTANTIATE_TEST_SUITE_P(WorldOrLocal, ReparentKeeping, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "World" : "Local"; });

TEST_F(Transforms, CachedWorldPlacementFollowsAMovingAncestor) {
    Transform& root = Make("Root");
    Transform& middle = Make("Middle", &root);
    Transform& leaf = Make("Leaf", &middle);
    leaf.SetLocalPosition({0, 0, 1});
    // This read comes before the ancestors move, so a world placement cached here would show up as
    // stale in the checks that follow.
    EXPECT_TRUE(Near(leaf.Position(), {0, 0, 1}));
    std::uint32_t changes = leaf.ChangeCount();
    EXPECT_EQ(leaf.ChangeCount(), changes) << "reading changes nothing";

    root.SetLocalPosition({0, 5, 0});
    EXPECT_TRUE(Near(leaf.Position(), {0, 5, 1}));
    EXPECT_GT(leaf.ChangeCount(), changes);

    // Turning the middle object swings the leaf's offset from (0, 0, 1) to (1, 0, 0), while the
    // root's height of 5 stays.
    middle.SetLocalEulerAngles({0, 90, 0});
    EXPECT_TRUE(Near(leaf.Position(), {1, 5, 0}));
    EXPECT_TRUE(Near(Vec3(leaf.LocalToWorld()[3]), {1, 5, 0}));
    EXPECT_TRUE(Near(leaf.Forward(), Vectors::Right));

    // The root's scale stretches the offsets below it but not its own position: x goes from 1 to 3
    // and y stays 5.
    root.SetLocalScale(Vec3(3));
    EXPECT_TRUE(Near(leaf.Position(), {3, 5, 0}));
}

TEST_F(Transforms, WritingTheValuesItHasAlreadyChangesNothingBelowIt) {
    Transform& root = Make("Root");
    Transform& child = Make("Child", &root);
    root.SetLocalPosition({1, 2, 3});
    root.SetLocalEulerAngles({0, 30, 0});
    child.SetLocalPosition({0.3f, 0, 0.7f});
    child.SetLocalEulerAngles({10, 20, 0});
    // Counts are taken once all values are set. They must match exactly afterwards, so even a
    // rounding difference that counted as a change would fail the test.
    std::uint32_t rootChanges = root.ChangeCount(), childChanges = child.ChangeCount();
    root.SetLocalPosition(root.LocalPosition());
    root.SetLocalRotation(root.LocalRotation());
    root.SetLocalScale(root.LocalScale());
    root.SetPosition(root.Position());
    child.SetPosition(child.Position()); // through the parent's inverse, which would round
    child.SetRotation(child.Rotation());
    EXPECT_EQ(root.ChangeCount(), rootChanges);
    EXPECT_EQ(child.ChangeCount(), childChanges);

    // Only z moves, from 3 to 3.5, and the child was not written itself, so its count can rise
    // only through the parent.
    root.SetPosition({1, 2, 3.5f});
    EXPECT_GT(child.ChangeCount(), childChanges) << "a real move still reaches the children";
    EXPECT_TRUE(Near(child.Position(), root.TransformPoint({0.3f, 0, 0.7f})));
}

TEST_F(Transforms, DirectionsFollowTheRotationAndIgnoreTheScale) {
    Transform& turned = MakeParent();
    EXPECT_TRUE(Near(turned.Forward(), Vectors::Right));
    EXPECT_TRUE(Near(turned.Right(), -Vectors::Forward));
    EXPECT_TRUE(Near(turned.Up(), Vectors::Up));
    EXPECT_TRUE(Near(turned.TransformDirection(Vectors::Forward), Vectors::Right));
    EXPECT_TRUE(Near(turned.InverseTransformDirection(Vectors::Right), Vectors::Forward));
    // The offset (0, 0, -2) turned back is (2, 0, 0), and dividing by the scale of 2 gives (1, 0,
    // 0).
    EXPECT_TRUE(Near(turned.InverseTransformPoint({1, 2, 1}), {1, 0, 0})) << "points do see the scale";

    // A positive pitch tips the nose down: forward becomes world down and up becomes world
    // forward.
    turned.SetLocalEulerAngles({90, 0, 0});
    EXPECT_TRUE(Near(turned.Forward(), -Vectors::Up));
    EXPECT_TRUE(Near(turned.Up(), Vectors::Forward));

    // Setting a forward direction also levels the object, so the pitch from the previous step
    // leaves no trace in Up.
    turned.SetForward({0, 0, -1});
    EXPECT_TRUE(Near(turned.Forward(), -Vectors::Forward));
    EXPECT_TRUE(Near(turned.Up(), Vectors::Up));
    turned.SetForward(Vec3(0));
    EXPECT_TRUE(Near(turned.Forward(), -Vectors::Forward)) << "a zero direction keeps the facing";

    // The object still stands at (1, 2, 3), so the target lies 7 units straight ahead along +Z.
    turned.LookAt({1, 2, 10});
    EXPECT_TRUE(Near(turned.Forward(), Vectors::Forward));
}

TEST_F(Transforms, HierarchyIsOrderedFindableAndFreeOfCycles) {
    Transform& body = Make("Body");
    Transform& arm = Make("Arm", &body);
    Transform& hand = Make("Hand", &arm);
    Transform& head = Make("Head", &body);
    EXPECT_EQ(body.ChildCount(), 2u);
    EXPECT_EQ(&body.Child(1), &head);
    EXPECT_EQ(head.SiblingIndex(), 1u);
    EXPECT_EQ(body.Find("Arm/Hand"), &hand);
    EXPECT_EQ(body.Find("Arm/Foot"), nullptr);
    EXPECT_EQ(&hand.Root(), &body);
    EXPECT_TRUE(hand.IsChildOf(body));
    EXPECT_FALSE(body.IsChildOf(hand));
    EXPECT_EQ(hand.GetGameObject().Path(), "Body/Arm/Hand");
    EXPECT_EQ(scene.Find("Body/Arm/Hand"), &hand.GetGameObject());

    // The refused call leaves the tree as it was, which the next step relies on when it looks up
    // paths from body.
    body.SetParent(&hand);
    EXPECT_EQ(body.Parent(), nullptr) << "an object cannot go below its own child";
    // Moving the arm under its former sibling is allowed. The hand goes along with it, and the
    // head moves from index 1 to index 0 as the gap closes.
    arm.SetParent(&head, false);
    EXPECT_EQ(body.Find("Head/Arm/Hand"), &hand);
    EXPECT_EQ(&body.Child(0), &head);
}

} // namespace

TEST_F(Transforms, APositionRotationOrScaleThatIsNotFiniteIsRefusedAndSaidOnce) {
    Transform& transform = Make("Rock");
    transform.SetPosition({1, 2, 3});
    // Created after the valid write, so the capture covers just the four refused ones.
    Engine::ScopedLogCapture log;
    const float nan = std::nanf(""), inf = std::numeric_limits<float>::infinity();
    transform.SetPosition({nan, 0, 0});
    transform.SetLocalPosition({0, inf, 0});
    transform.SetRotation(Quat(nan, 0, 0, 1));
    transform.SetLocalScale({1, 1, -inf});
    // Exact comparison is fine here, since the values must be the ones already stored and not
    // recomputed from a refused write.
    EXPECT_EQ(transform.Position(), Vec3(1, 2, 3));
    EXPECT_TRUE(IsFinite(transform.Rotation()));
    EXPECT_EQ(transform.LossyScale(), Vec3(1));
    // Four refused writes through four different setters on one object yield a single message, and
    // it names the object. ASSERT stops the test before the indexing below if the log is empty.
    ASSERT_EQ(log.Texts().size(), 1u);
    EXPECT_NE(log.Texts()[0].find("\"Rock\""), std::string::npos) << log.Texts()[0];
}
