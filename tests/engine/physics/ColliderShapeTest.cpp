// A collider keeps its shape until its transform or one of the fields that
// shape it changes: a field changed after the shape was read reshapes it, for
// every kind of collider and every such field.
#include "engine/core/World.hpp"
#include "engine/physics/CharacterController.hpp"
#include "engine/physics/Collider.hpp"

#include <gtest/gtest.h>

#include <functional>

using namespace Engine;

namespace {

struct ShapeFieldCase {
    const char* name;
    std::function<Collider&(GameObject&)> add; // with the kind's defaults
    std::function<void(Collider&)> change;     // one field away from its default
};

template <class T> ShapeFieldCase FieldChange(const char* name, void (*change)(T&)) {
    return {name, [](GameObject& object) -> Collider& { return object.AddComponent<T>(); },
            [change](Collider& collider) { change(static_cast<T&>(collider)); }};
}

bool SameBounds(const Aabb& a, const Aabb& b) { return a.min == b.min && a.max == b.max; }

TEST(ColliderShape, FollowsAFieldChangedAfterItWasRead) {
    const ShapeFieldCase cases[] = {
        FieldChange<BoxCollider>("box centre",
                                 [](BoxCollider& c) {
                                     c.center = {1, 2, 3};
                                 }),
        FieldChange<BoxCollider>("box size",
                                 [](BoxCollider& c) {
                                     c.size = {4, 1, 2};
                                 }),
        FieldChange<SphereCollider>("sphere centre",
                                    [](SphereCollider& c) {
                                        c.center = {0, 1, 0};
                                    }),
        FieldChange<SphereCollider>("sphere radius", [](SphereCollider& c) { c.radius = 2; }),
        FieldChange<CapsuleCollider>("capsule centre",
                                     [](CapsuleCollider& c) {
                                         c.center = {0, 0, -2};
                                     }),
        FieldChange<CapsuleCollider>("capsule radius", [](CapsuleCollider& c) { c.radius = 0.25f; }),
        FieldChange<CapsuleCollider>("capsule height", [](CapsuleCollider& c) { c.height = 5; }),
        FieldChange<CapsuleCollider>("capsule direction", [](CapsuleCollider& c) { c.direction = 2; }),
        FieldChange<CharacterController>("character centre",
                                         [](CharacterController& c) {
                                             c.center = {0, 1, 0};
                                         }),
        FieldChange<CharacterController>("character radius", [](CharacterController& c) { c.radius = 1; }),
        FieldChange<CharacterController>("character height", [](CharacterController& c) { c.height = 3; }),
    };
    for (const ShapeFieldCase& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        world.CreateScene("Test");
        auto place = [&](const char* name) -> GameObject& {
            GameObject& object = world.CreateGameObject(name);
            object.GetTransform().SetPosition({3, 0, 1});
            return object;
        };
        // What the changed field gives when it is set before the shape is ever read.
        Collider& fresh = c.add(place("Fresh"));
        c.change(fresh);
        const Aabb expected = fresh.Bounds();

        Collider& collider = c.add(place("Changed"));
        world.Step(world.GetTime().FixedDeltaTime()); // a physics step reads and keeps its shape
        ASSERT_FALSE(SameBounds(collider.Bounds(), expected));
        c.change(collider);
        EXPECT_TRUE(SameBounds(collider.Bounds(), expected));
    }
}

} // namespace
