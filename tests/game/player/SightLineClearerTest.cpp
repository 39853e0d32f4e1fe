#include "game/player/SightLineClearer.hpp"

#include "engine/graphics/MeshRenderer.hpp"
#include "engine/physics/Collider.hpp"

#include "tests/game/player/PlayerTestSupport.hpp"

#include <gtest/gtest.h>

#include <cmath>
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
        SetField(*clearer, "groups",
                 std::vector<Engine::Ref<Engine::GameObject>>{Engine::Ref<Engine::GameObject>(trees)});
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
    // Both renderers of the tree drawn at this opacity, neither switched off.
    static bool DrawnAt(Engine::GameObject& tree, float opacity) {
        auto& trunk = *tree.GetComponent<Engine::MeshRenderer>();
        auto& crown = *tree.Children().front()->GetComponent<Engine::MeshRenderer>();
        return trunk.IsEnabled() && crown.IsEnabled() && std::abs(trunk.Opacity() - opacity) < 1e-4f &&
               std::abs(crown.Opacity() - opacity) < 1e-4f;
    }
    static bool Whole(Engine::GameObject& tree) { return DrawnAt(tree, 1); }
    static bool Faded(Engine::GameObject& tree) { return DrawnAt(tree, kFaded); }
    // Long enough for any fade to end.
    void Settle() {
        for (int frame = 0; frame < 30; ++frame) world.Step(1.0f / 60);
    }
    static constexpr float kFaded = 0.3f;
};

} // namespace

TEST_F(SightLineClearerTest, ATreeBetweenTheCameraAndTheHeroFadesWholeAndComesBackWhenTheHeroMovesOn) {
    // The sight line from (0, 10, -8) to (0, 0.7, 0) passes 3 m behind the hero at about 4.2 m up: in the crown.
    Engine::GameObject& inTheWay = Tree("InTheWay", {0, 0, -3});
    Engine::GameObject& aside = Tree("Aside", {6, 0, -3});
    Engine::GameObject& ahead = Tree("Ahead", {0, 0, 4});
    world.Step(1.0f / 60);
    auto& trunk = *inTheWay.GetComponent<Engine::MeshRenderer>();
    EXPECT_LT(trunk.Opacity(), 1) << "it starts fading at once";
    EXPECT_GT(trunk.Opacity(), kFaded) << "but not all at once";
    Settle();
    EXPECT_TRUE(Faded(inTheWay)) << "trunk and crown of the tree in the way, still drawn";
    EXPECT_TRUE(Whole(aside));
    EXPECT_TRUE(Whole(ahead)) << "a tree beyond the hero hides nothing of it";
    EXPECT_EQ(clearer->FadedCount(), 1);

    // The hero walks east; the camera follows it, and the tree is out of the way.
    hero.GetTransform().SetPosition({4, 0, 0});
    camera.GetTransform().SetPosition({4, 10, -8});
    world.Step(1.0f / 60);
    EXPECT_EQ(clearer->FadedCount(), 0);
    Settle();
    EXPECT_TRUE(Whole(inTheWay));

    // Now the other tree stands in the way.
    hero.GetTransform().SetPosition({6, 0, 0});
    camera.GetTransform().SetPosition({6, 10, -8});
    Settle();
    EXPECT_TRUE(Faded(aside));
    EXPECT_TRUE(Whole(inTheWay));
}

TEST_F(SightLineClearerTest, APieceThePlayerWalksIntoIsNeverFadedNorSwitchedOff) {
    // A hut in the way whose shop pad, a trigger volume, lies on a child of a child.
    Engine::GameObject& hut = Tree("Hut", {0, 0, -3});
    Engine::GameObject& pad = world.CreateGameObject("Pad", hut.Children().front()->GetTransform());
    pad.AddComponent<Engine::BoxCollider>().isTrigger = true;
    Engine::GameObject& wall = Tree("Wall", {0, 0, -4});
    wall.AddComponent<Engine::BoxCollider>(); // a solid collider is no reason to keep it
    Settle();
    EXPECT_TRUE(Whole(hut));
    EXPECT_TRUE(Faded(wall));
    EXPECT_EQ(clearer->FadedCount(), 1);
}

TEST_F(SightLineClearerTest, GroundUnderTheHeroAndSceneryOutsideTheGroupsStayWhole) {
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
    Settle();
    EXPECT_EQ(plane.Opacity(), 1) << "a mat the hero stands on";
    EXPECT_EQ(crown.Opacity(), 1) << "a tree in no group";
}

TEST_F(SightLineClearerTest, DisablingTheClearerBringsBackWhatItFaded) {
    Engine::GameObject& inTheWay = Tree("InTheWay", {0, 0, -3});
    Settle();
    ASSERT_TRUE(Faded(inTheWay));
    clearer->SetEnabled(false);
    EXPECT_TRUE(Whole(inTheWay));
}
