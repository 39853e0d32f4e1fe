#include "game/player/SightLineClearer.hpp"

#include "engine/graphics/MeshRenderer.hpp"

#include "tests/game/player/PlayerTestSupport.hpp"

#include <gtest/gtest.h>

#include <vector>

using Engine::Vec3;
using PlayerTest::SetField;

namespace {

// A camera behind and above the hero, as the follow camera stands, and a
// group of trees, each a trunk with a crown on a child.
struct SightLineClearerTest : ::testing::Test {
    Engine::World world;
    Engine::GameObject& hero;
    Engine::GameObject& camera;
    Engine::GameObject& trees;
    Player::SightLineClearer* clearer = nullptr;

    SightLineClearerTest()
        : hero(MakeObject(world, "Hero")), camera(world.CreateGameObject("Camera")),
          trees(world.CreateGameObject("Trees")) {
        camera.GetTransform().SetPosition({0, 10, -8});
        clearer = &camera.AddComponent<Player::SightLineClearer>();
        SetField(*clearer, "target", Engine::Ref<Engine::GameObject>(hero));
        SetField(*clearer, "height", 0.7f);
        SetField(*clearer, "margin", 0.4f);
        SetField(*clearer, "groups", std::vector<Engine::Ref<Engine::GameObject>>{Engine::Ref<Engine::GameObject>(trees)});
    }
    static Engine::GameObject& MakeObject(Engine::World& world, const char* name) {
        world.CreateScene("Level");
        return world.CreateGameObject(name);
    }
    Engine::GameObject& Tree(const char* name, Vec3 at) {
        Engine::GameObject& tree = world.CreateGameObject(name, trees.GetTransform());
        tree.GetTransform().SetPosition(at);
        auto& trunk = tree.AddComponent<Engine::MeshRenderer>();
        trunk.SetMesh(Engine::MeshKind::Cylinder);
        trunk.SetScale({0.35f, 0.6f, 0.35f});
        trunk.SetOffset({0, 0.6f, 0});
        Engine::GameObject& crown = world.CreateGameObject("Crown", tree.GetTransform());
        crown.GetTransform().SetLocalPosition({0, 3, 0});
        auto& cone = crown.AddComponent<Engine::MeshRenderer>();
        cone.SetMesh(Engine::MeshKind::Cone);
        cone.SetScale({2.6f, 3.6f, 2.6f});
        return tree;
    }
    static bool Shown(Engine::GameObject& tree) {
        return tree.GetComponent<Engine::MeshRenderer>()->IsEnabled() &&
               tree.Children().front()->GetComponent<Engine::MeshRenderer>()->IsEnabled();
    }
};

} // namespace

TEST_F(SightLineClearerTest, ATreeBetweenTheCameraAndTheHeroHidesWholeAndShowsAgainWhenTheHeroMovesOn) {
    // The sight line from (0, 10, -8) to (0, 0.7, 0) passes 3 m behind the hero at about 4.2 m up: in the crown.
    Engine::GameObject& inTheWay = Tree("InTheWay", {0, 0, -3});
    Engine::GameObject& aside = Tree("Aside", {6, 0, -3});
    Engine::GameObject& ahead = Tree("Ahead", {0, 0, 4});
    world.Step(1.0f / 60);
    EXPECT_FALSE(Shown(inTheWay)) << "trunk and crown of the tree in the way";
    EXPECT_TRUE(Shown(aside));
    EXPECT_TRUE(Shown(ahead)) << "a tree beyond the hero hides nothing of it";
    EXPECT_EQ(clearer->HiddenCount(), 1);

    // The hero walks east; the camera follows it, and the tree is out of the way.
    hero.GetTransform().SetPosition({4, 0, 0});
    camera.GetTransform().SetPosition({4, 10, -8});
    world.Step(1.0f / 60);
    EXPECT_TRUE(Shown(inTheWay));
    EXPECT_EQ(clearer->HiddenCount(), 0);

    // Now the other tree stands in the way.
    hero.GetTransform().SetPosition({6, 0, 0});
    camera.GetTransform().SetPosition({6, 10, -8});
    world.Step(1.0f / 60);
    EXPECT_FALSE(Shown(aside));
    EXPECT_TRUE(Shown(inTheWay));
}

TEST_F(SightLineClearerTest, GroundUnderTheHeroAndSceneryOutsideTheGroupsStayShown) {
    Engine::GameObject& mat = world.CreateGameObject("Mat", trees.GetTransform());
    auto& plane = mat.AddComponent<Engine::MeshRenderer>();
    plane.SetMesh(Engine::MeshKind::Plane);
    plane.SetScale({0.3f, 1, 0.3f});
    Engine::GameObject& loose = world.CreateGameObject("LooseTree");
    loose.GetTransform().SetPosition({0, 0, -3});
    auto& crown = loose.AddComponent<Engine::MeshRenderer>();
    crown.SetMesh(Engine::MeshKind::Cone);
    crown.SetOffset({0, 3, 0});
    crown.SetScale({2.6f, 3.6f, 2.6f});
    world.Step(1.0f / 60);
    EXPECT_TRUE(plane.IsEnabled()) << "a mat the hero stands on";
    EXPECT_TRUE(crown.IsEnabled()) << "a tree in no group";
}

TEST_F(SightLineClearerTest, DisablingTheClearerShowsWhatItHid) {
    Engine::GameObject& inTheWay = Tree("InTheWay", {0, 0, -3});
    world.Step(1.0f / 60);
    ASSERT_FALSE(Shown(inTheWay));
    clearer->SetEnabled(false);
    EXPECT_TRUE(Shown(inTheWay));
}
