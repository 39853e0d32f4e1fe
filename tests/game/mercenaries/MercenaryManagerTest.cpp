// The pool of mercenaries and the tent, in a small camp loaded from data.
#include "game/mercenaries/MercenaryManager.hpp"
#include "game/mercenaries/MercenaryScript.hpp"
#include "game/mercenaries/TentCollider.hpp"

#include "engine/core/World.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/scene/SceneLoader.hpp"
#include "tests/engine/scene/DataFolder.hpp"
#include "tests/game/mercenaries/MercenaryTestSupport.hpp"

#include <gtest/gtest.h>

namespace {

// The template is active, so a pool member that is found switched off was switched off by the
// manager.
constexpr const char* kMercenary = R"({
  "name": "Mercenary", "tag": "Mercenary", "active": true,
  "components": [{"type": "Rigidbody"}, {"type": "CapsuleCollider", "fields": {"isTrigger": true}},
                 {"type": "MercenaryScript"}]
})";

// The tent's trigger is 3 wide around x = -10, so it spans -11.5 to -8.5: the walker starts inside
// it, and x = -2 is well outside. The manager stands away from the origin, which tells a pool
// placed at the world's origin from one at the manager's own position.
constexpr const char* kCamp = R"({
  "name": "Camp",
  "objects": [
    {"name": "Tent", "transform": {"position": [-10, 0, -9]},
     "components": [{"type": "BoxCollider", "fields": {"size": [3, 2, 3], "center": [0, 1, 0], "isTrigger": true}},
                    {"type": "TentCollider"}],
     "children": [{"name": "Spawn", "transform": {"position": [0.5, 0, 0], "rotation": [0, 90, 0]}}]},
    {"name": "Pad", "transform": {"position": [-7, 0, -9], "rotation": [0, -45, 0]}},
    {"name": "Mercenaries", "transform": {"position": [3, 0, 3]},
     "components": [{"type": "MercenaryManager", "fields": {"SpawnPoint": "Tent/Spawn",
                                                            "MercyPrefab": {"template": "Mercenary"}}}]},
    {"name": "Walker", "tag": "Player", "transform": {"position": [-10, 0, -9]},
     "components": [{"type": "CharacterController", "fields": {"center": [0, 1, 0]}}]}
  ]
})";

struct MercenaryManagerFixture : ::testing::Test {
    SceneTest::DataFolder folder;
    Engine::World world;
    Engine::Scene* camp = nullptr;

    MercenaryManagerFixture() {
        folder.Write("templates/Mercenary.json", kMercenary);
        auto& loader = world.System<Engine::SceneLoader>();
        loader.Configure(MercenaryTest::Registry(), folder.Path());
        auto data = loader.LoadGameData();
        // Throwing ends the test with the loader's own message; the ASSERT macros cannot be used
        // in a constructor.
        if (!data) throw std::runtime_error(data.Error());
    }
    void Load(std::string_view text = kCamp) {
        auto scene = world.System<Engine::SceneLoader>().LoadSceneText(text, "scenes/Camp.json");
        if (!scene) throw std::runtime_error(scene.Error());
        camp = *scene;
        world.SetActiveScene(*camp);
    }
    Engine::GameObject& Object(std::string_view path) { return *camp->Find(path); }
    Mercenary::MercenaryManager& Manager() {
        return *Object("Mercenaries").GetComponent<Mercenary::MercenaryManager>();
    }
    // Counts by each object's own switch, whatever the state of its parents, which is also how the
    // manager tells a free mercenary.
    int Hired() {
        int hired = 0;
        for (auto& mercenary : Manager().Pool) hired += mercenary->GetGameObject().ActiveSelf() ? 1 : 0;
        return hired;
    }
    void Seconds(float seconds) {
        // Adding 0.02 again and again leaves a rounding error, and a sum just short of the target
        // would cost an extra frame. The margin of 0.0001 prevents that: 0.1 gives 5 steps and
        // 0.46 gives 23.
        for (float t = 0; t < seconds - 1e-4f; t += 0.02f) world.Step(0.02f);
    }
};

void ExpectNear(Engine::Vec3 actual, Engine::Vec3 expected) {
    EXPECT_NEAR(glm::distance(actual, expected), 0.0f, 1e-4f) << actual.x << ", " << actual.y << ", " << actual.z;
}

} // namespace

TEST_F(MercenaryManagerFixture, ThePoolIsMadeAtCreationSwitchedOffAtTheOriginUnderTheManager) {
    Load();
    auto& pool = Manager().Pool;
    ASSERT_EQ(pool.size(), 5u);
    for (auto& mercenary : pool) {
        ASSERT_TRUE(mercenary);
        EXPECT_FALSE(mercenary->GetGameObject().ActiveSelf());
        EXPECT_EQ(mercenary->GetGameObject().Parent(), &Object("Mercenaries"));
        // A world position: a child left at local zero would stand at the manager's (3, 0, 3).
        ExpectNear(mercenary->GetTransform().Position(), {0, 0, 0});
    }
    EXPECT_NE(pool[0].Get(), pool[1].Get());
}

TEST_F(MercenaryManagerFixture, WithoutATemplateThereIsNoPoolAndHiringDoesNothing) {
    std::string noTemplate = kCamp;
    // 25 is the length of the text searched for. The two have to change together, or the scene is
    // no longer valid JSON.
    noTemplate.replace(noTemplate.find(R"({"template": "Mercenary"})"), 25, "null");
    Load(noTemplate);
    Manager().ActivateInstanse(nullptr);
    EXPECT_TRUE(Manager().Pool.empty());
}

TEST_F(MercenaryManagerFixture, AHireWithoutAPointUsesTheSpawnPointAndItsRotation) {
    Load();
    Manager().ActivateInstanse(nullptr);
    ASSERT_EQ(Hired(), 1);
    auto& first = Manager().Pool[0]->GetTransform();
    auto& spawn = Object("Tent/Spawn").GetTransform();
    ExpectNear(first.Position(), spawn.Position());
    // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1;
    // squaring accepts both.
    EXPECT_NEAR(glm::dot(first.Rotation(), spawn.Rotation()) * glm::dot(first.Rotation(), spawn.Rotation()), 1.0f,
                1e-5f);

    Manager().ActivateInstanse(&Object("Pad"));
    ASSERT_EQ(Hired(), 2);
    ExpectNear(Manager().Pool[1]->GetTransform().Position(), Object("Pad").GetTransform().Position());
}

TEST_F(MercenaryManagerFixture, AHireTakesTheFirstMercenaryWhoseOwnObjectIsOff) {
    Load();
    // Switched on by hand, not hired: the manager has to look at the object itself rather than
    // count its own hires.
    Manager().Pool[0]->GetGameObject().SetActive(true);
    Manager().ActivateInstanse(nullptr);
    EXPECT_TRUE(Manager().Pool[1]->GetGameObject().ActiveSelf());
    EXPECT_FALSE(Manager().Pool[2]->GetGameObject().ActiveSelf());
}

TEST_F(MercenaryManagerFixture, TheSixthHireOfAPoolOfFiveDoesNothing) {
    Load();
    for (int i = 0; i < 5; ++i) Manager().ActivateInstanse(nullptr);
    ASSERT_EQ(Hired(), 5);
    std::vector<Engine::Vec3> placed;
    for (auto& mercenary : Manager().Pool) placed.push_back(mercenary->GetTransform().Position());
    Manager().ActivateInstanse(&Object("Pad"));
    EXPECT_EQ(Hired(), 5);
    // Comparing all positions shows that the refused hire did not move a working mercenary to the
    // pad either.
    for (std::size_t i = 0; i < placed.size(); ++i) ExpectNear(Manager().Pool[i]->GetTransform().Position(), placed[i]);
}

TEST_F(MercenaryManagerFixture, TwoDelayedHiresInOneFrameBringTwoMercenariesHalfASecondLater) {
    Load();
    world.Step(0.02f);
    Manager().ActivateInstanseWithDelay(nullptr);
    Manager().ActivateInstanseWithDelay(&Object("Pad"));
    EXPECT_EQ(Hired(), 0) << "a delayed hire returns at once";
    // 23 frames, 0.46 s, are still short of the half second; the 3 frames that follow bring it to
    // 0.52 s, past it. Each request has to keep its own point while it waits, so the second does
    // not overwrite the first.
    Seconds(0.46f);
    EXPECT_EQ(Hired(), 0);
    Seconds(0.06f);
    EXPECT_EQ(Hired(), 2);
    ExpectNear(Manager().Pool[0]->GetTransform().Position(), Object("Tent/Spawn").GetTransform().Position());
    ExpectNear(Manager().Pool[1]->GetTransform().Position(), Object("Pad").GetTransform().Position());
}

TEST_F(MercenaryManagerFixture, SceneDataBindsTheDelayedHireWithAnEmptyPoint) {
    Load();
    const Engine::OperationInfo* hire =
        MercenaryTest::Registry().Find<Mercenary::MercenaryManager>()->FindOperation("ActivateInstanseWithDelay");
    ASSERT_NE(hire, nullptr);
    Engine::Ref<Engine::GameObject> none;
    // The operation takes its arguments as untyped pointers, so the element must point to exactly
    // the type the method expects, here a reference to an object. The empty one plays the part of
    // nullptr and leads to the spawn point.
    void* arguments[] = {&none};
    hire->call(Manager(), arguments);
    Seconds(0.52f);
    EXPECT_EQ(Hired(), 1);
}

TEST_F(MercenaryManagerFixture, TheTentTurnsSolidOnlyWhenTheHeroWalksOutOfIt) {
    struct Case {
        const char* tag;
        bool solidAfter;
    };
    for (Case c : {Case{"Mercenary", false}, Case{"Untagged", false}, Case{"Player", true}}) {
        SCOPED_TRACE(c.tag);
        Load();
        Engine::GameObject& walker = Object("Walker");
        walker.SetTag(c.tag);
        auto& tent = *Object("Tent").GetComponent<Engine::BoxCollider>();
        // Five frames for the physics to notice the overlap, without which there would be nothing
        // to leave. Standing inside must not turn the tent solid.
        Seconds(0.1f); // inside
        EXPECT_TRUE(tent.isTrigger);
        walker.GetTransform().SetPosition({-2, 0, -9});
        Seconds(0.1f); // out
        EXPECT_EQ(tent.isTrigger, !c.solidAfter);
        walker.GetTransform().SetPosition({-10, 0, -9});
        Seconds(0.1f);
        walker.GetTransform().SetPosition({-2, 0, -9});
        Seconds(0.1f);
        EXPECT_EQ(tent.isTrigger, !c.solidAfter) << "nothing turns it back";
        // The tent may have turned solid for good, so each case needs a camp of its own. The
        // references taken above end with this one.
        world.UnloadScene(*camp);
    }
}
