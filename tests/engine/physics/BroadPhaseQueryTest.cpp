// The queries and the trigger contacts find through the broad phase what a
// look at every collider finds: right after enabling, after a step, once the
// still colliders settled, after moves since the step (of an object or of a
// parent), beside colliders too large for the grids and ones far off, and
// after colliders were switched off and on again.
#include "engine/core/World.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

using namespace Engine;

namespace {

// Fixture with a random field of colliders, where the physics system and a plain scan of its
// collider list answer the same questions. The scan asks each collider directly through Shape,
// Bounds and Geometry, so it cannot miss one that the system's own search skips.
class BroadPhaseQuery : public ::testing::Test {
protected:
    BroadPhaseQuery() {
        world.CreateScene("Test");
        Random& random = world.GetRandom();
        for (int i = 0; i < 240; ++i) {
            GameObject& object = world.CreateGameObject("Thing");
            object.GetTransform().SetPosition({random.Range(-40.0f, 40.0f), 0, random.Range(-40.0f, 40.0f)});
            // The remainders of i fix the mix: 80 boxes, 80 spheres and 80 capsules. Spheres with
            // i % 12 == 1 (1, 13, 25) are the 20 triggers, and capsules with i % 12 == 2 (2, 14,
            // 26) are the 20 with a Rigidbody. Only places and sizes are random.
            if (i % 3 == 0) object.AddComponent<BoxCollider>().size = {random.Range(0.2f, 6.0f), 2, 1};
            else if (i % 3 == 1) {
                auto& sphere = object.AddComponent<SphereCollider>();
                sphere.isTrigger = i % 4 == 1;
                // The larger radius makes it likely that triggers reach a body; the contact check
                // fails if there is no contact at all.
                sphere.radius = sphere.isTrigger ? random.Range(3.0f, 8.0f) : random.Range(0.2f, 3.0f);
            } else {
                object.AddComponent<CapsuleCollider>();
                if (i % 4 == 2) object.AddComponent<Rigidbody>();
            }
            things.push_back(&object);
        }
        // A wall along the whole field (more cells than the grid takes), and a rock far off.
        GameObject& wall = world.CreateGameObject("Wall");
        wall.GetTransform().SetPosition({0, 0, 10});
        wall.AddComponent<BoxCollider>().size = {200, 3, 0.5f};
        GameObject& far = world.CreateGameObject("Far");
        far.GetTransform().SetPosition({1e6f, 0, 0});
        far.AddComponent<SphereCollider>().radius = 5;
        // Children move with their parent.
        GameObject& cart = world.CreateGameObject("Cart");
        // The load is not kept in things, so the test moves it only by moving the cart.
        world.CreateGameObject("Load", cart.GetTransform()).AddComponent<SphereCollider>();
        things.push_back(&cart);
    }
    PhysicsWorld& Physics() { return world.System<PhysicsWorld>(); }

    std::vector<Collider*> Everything() {
        std::vector<Collider*> all;
        Physics().AllColliders(all);
        return all;
    }
    // What a look at every collider answers.
    std::vector<Collider*> SolidInByScan(const Aabb& box) {
        std::vector<Collider*> found;
        for (Collider* collider : Everything())
            if (!collider->isTrigger && collider->Bounds().Overlaps(box)) found.push_back(collider);
        return found;
    }
    // Gives the distance to the nearest solid collider, or -1 for a miss, since 0 could be a real
    // distance. Each hit shortens best, which is then the length limit for the colliders after it.
    // An infinite maxDistance works as the starting limit.
    float NearestByScan(const Vec3& origin, const Vec3& direction, float maxDistance) {
        float best = maxDistance;
        bool any = false;
        for (Collider* collider : Everything()) {
            if (collider->isTrigger) continue; // rays pass through triggers
            float distance = 0;
            Vec3 normal;
            if (Geometry::Raycast(collider->Shape(), origin, Normalized(direction), best, distance, normal)) {
                best = std::min(best, distance);
                any = true;
            }
        }
        return any ? best : -1;
    }

    // Right after a step: a trigger and a moving body are in contact where their shapes overlap.
    void ExpectContactsAgreeWithAScan(const char* when) {
        SCOPED_TRACE(when);
        std::vector<Collider*> all = Everything();
        std::size_t expected = 0;
        // Starting j after i judges each unordered pair once and pairs no collider with itself, so
        // the sum can be compared with ContactCount.
        for (std::size_t i = 0; i < all.size(); ++i)
            for (std::size_t j = i + 1; j < all.size(); ++j) {
                Collider& a = *all[i];
                Collider& b = *all[j];
                bool pair = (a.isTrigger || b.isTrigger) && (a.AttachedToMovingBody() || b.AttachedToMovingBody()) &&
                            &a.GetGameObject() != &b.GetGameObject() && Geometry::Overlap(a.Shape(), b.Shape());
                expected += pair ? 1 : 0;
                EXPECT_EQ(Physics().InContact(a, b), pair) << a.ObjectName() << " and " << b.ObjectName();
            }
        // The loop above only asks about colliders in the present list; the total also catches a
        // contact kept for one that has left it.
        EXPECT_EQ(Physics().ContactCount(), expected);
        EXPECT_GT(expected, 0u) << "the field has contacts to find";
    }

    void Steps(int count) {
        for (int i = 0; i < count; ++i) Physics().OnPhysicsStep();
    }

    void ExpectQueriesAgreeWithAScan(const char* when) {
        SCOPED_TRACE(when);
        Random& random = world.GetRandom();
        std::vector<Collider*> found;
        for (int i = 0; i < 200; ++i) {
            Vec3 origin(random.Range(-50.0f, 50.0f), 1, random.Range(-50.0f, 50.0f));
            float angle = random.Range(0.0f, 6.3f);
            // Every seventh ray slopes down from height 1 and crosses y = 0 after about 3.3 units
            // sideways. Its direction is about 1.04 long, so the scan normalises it to measure
            // distance in world units.
            Vec3 direction(std::cos(angle), i % 7 == 0 ? -0.3f : 0, std::sin(angle));
            // Some rays are endless.
            float length = i % 5 == 0 ? std::numeric_limits<float>::infinity() : random.Range(1.0f, 60.0f);
            RaycastHit hit;
            bool hits = Physics().Raycast(origin, direction, hit, length, kAllLayers);
            float expected = NearestByScan(origin, direction, length);
            // A scan result of -1 stands for a miss. A failed ASSERT leaves only this helper, so
            // the test still goes on to its later rounds.
            ASSERT_EQ(hits, expected >= 0) << "ray " << i;
            if (hits) { EXPECT_FLOAT_EQ(hit.distance, expected) << "ray " << i; }

            Vec3 half(random.Range(0.1f, 8.0f), 2, random.Range(0.1f, 8.0f));
            Aabb box{origin - half, origin + half};
            Physics().SolidCollidersIn(box, found);
            EXPECT_EQ(found, SolidInByScan(box)) << "box " << i; // both in the order of enabling
        }
    }

    World world;
    // Pointers to the 240 scattered objects, with the cart last; moveSome relies on back() being
    // the cart. The wall, the far rock and the load are left out.
    std::vector<GameObject*> things;
};

TEST_F(BroadPhaseQuery, FindsWhatAScanOfEveryColliderFinds) {
    ExpectQueriesAgreeWithAScan("before the first step");
    Steps(1);
    // Contacts are compared only straight after a step. Queries are also compared before the first
    // step and between a move and the next step, when they must already see the new places.
    ExpectContactsAgreeWithAScan("after a step");
    ExpectQueriesAgreeWithAScan("after a step");
    Steps(60);
    ExpectContactsAgreeWithAScan("once the still ones settled");
    ExpectQueriesAgreeWithAScan("once the still ones settled");

    Random& random = world.GetRandom();
    auto moveSome = [&] {
        for (std::size_t i = 0; i < things.size(); i += 4)
            things[i]->GetTransform().SetPosition({random.Range(-40.0f, 40.0f), 0, random.Range(-40.0f, 40.0f)});
        // The cart has index 240, so the loop has just moved it too; this second move decides its
        // place, near the middle of the field.
        things.back()->GetTransform().SetPosition({random.Range(-5.0f, 5.0f), 0, random.Range(-5.0f, 5.0f)});
    };
    moveSome();
    ExpectQueriesAgreeWithAScan("after moves since the step");
    Steps(1);
    ExpectContactsAgreeWithAScan("after a step with moves");
    ExpectQueriesAgreeWithAScan("after a step with moves");

    // Switches off 1, 6, 11, 16 and so on; the next loop brings back 1, 11, 21, so 6, 16, 26 stay
    // off. Box results must match the scan in order as well, including for those that were enabled
    // again.
    for (std::size_t i = 1; i < things.size(); i += 5) things[i]->SetActive(false);
    for (std::size_t i = 1; i < things.size(); i += 10) things[i]->SetActive(true);
    ExpectQueriesAgreeWithAScan("after switching some off and on");
    Steps(1);
    ExpectContactsAgreeWithAScan("after the next step");
    // Alternating 30 quiet steps with a burst of moves takes colliders from rest to motion and
    // back several times, not just once.
    for (int round = 0; round < 3; ++round) {
        Steps(30);
        moveSome();
        Steps(1);
        ExpectContactsAgreeWithAScan("moving now and then");
        ExpectQueriesAgreeWithAScan("moving now and then");
    }
}

} // namespace
