// The road of a weapon item through the camp, with the item data the game
// ships: the hero walks into a generator's volume, the ring fills, a batch of
// arrows hops onto the hero, the inventory counts them, the pile on the hero's
// back shows them, and spending one takes a copy off the pile.
#include "game/items/Generator.hpp"
#include "game/items/Inventory.hpp"
#include "game/items/PoolItems.hpp"
#include "game/items/RegisterItemsTypes.hpp"
#include "game/items/VisualAnimatorStack.hpp"
#include "game/mercenaries/RegisterMercenaryTypes.hpp"

#include "engine/core/World.hpp"
#include "engine/physics/CharacterController.hpp"
#include "engine/RegisterEngineTypes.hpp"
#include "engine/scene/SceneLoader.hpp"
#include "engine/scene/TypeRegistry.hpp"
#include "engine/ui/Image.hpp"
#include "tests/engine/scene/DataFolder.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

constexpr const char* kCamp = R"({
  "name": "Camp",
  "objects": [
    {"name": "Hero", "tag": "Player", "transform": {"position": [0, 0, -8]},
     "components": [
       {"type": "CharacterController"},
       {"type": "Inventory", "fields": {
         "ItemAddedEvent": [{"target": "Hero/Back", "component": "VisualAnimatorStack", "operation": "Activate"}],
         "ItemRemovedEvent": [{"target": "Hero/Back", "component": "VisualAnimatorStack", "operation": "Deactivate"}]}}
     ],
     "children": [
       {"name": "Back", "transform": {"position": [0, 1.2, -0.3]},
        "components": [{"type": "VisualAnimatorStack", "fields": {
          "PoolRoot": "Hero/Back",
          "Sections": [{"type": "Arrow", "VisualPrefab": {"template": "Items/Pile/ArrowCopy"}, "VisualPoolSize": 4}],
          "Config": "PileConfig"}}]}
     ]},
    {"name": "Pools",
     "components": [{"type": "PoolItems", "fields": {
       "itemsPools": [{"prefabItem": {"template": "Items/Arrow"}, "countItems": 6, "type": "Arrow"}]}}]},
    {"name": "ArrowStation", "transform": {"position": [0, 0, 0]},
     "components": [
       {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [3, 2, 3]}},
       {"type": "Generator", "fields": {
         "FillRing": "ArrowStation/Ring", "timer": 0.5, "pool": "Pools", "typeItem": "Arrow",
         "amountItem": 2, "weapon": "WeaponData"}}
     ],
     "children": [{"name": "Ring", "components": [{"type": "Image", "fields": {"fillAmount": 0}}]}]}
  ]
})";

struct WeaponRoad : ::testing::Test {
    Engine::TypeRegistry registry; // outlives the world
    SceneTest::DataFolder folder;
    Engine::World world;
    Engine::Scene* camp = nullptr;

    WeaponRoad() {
        Engine::RegisterEngineTypes(registry);
        Items::RegisterItemsTypes(registry);
        Mercenary::RegisterMercenaryTypes(registry);
        // The item templates and assets exactly as the game ships them.
        namespace fs = std::filesystem;
        const fs::path shipped = GAME_DATA_DIR;
        for (const char* part : {"templates/Items", "assets/Items"}) {
            fs::create_directories(folder.Path() / part);
            fs::copy(shipped / part, folder.Path() / part, fs::copy_options::recursive);
        }
        auto& loader = world.System<Engine::SceneLoader>();
        loader.Configure(registry, folder.Path());
        auto data = loader.LoadGameData();
        if (!data) throw std::runtime_error(data.Error());
        auto scene = loader.LoadSceneText(kCamp, "scenes/Camp.json");
        if (!scene) throw std::runtime_error(scene.Error());
        camp = *scene;
        world.SetActiveScene(*camp);
    }
    template <class T> T& At(std::string_view path) { return *camp->Find(path)->GetComponent<T>(); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) world.Step(0.02f);
    }
    int Arrows() {
        auto& items = At<Items::Inventory>("Hero").Items;
        return items.empty() ? 0 : items[0].amount;
    }
};

} // namespace

TEST_F(WeaponRoad, ArrowsFromTheStationLandInTheInventoryAndOnThePile) {
    auto& pile = At<Items::VisualAnimatorStack>("Hero/Back");
    auto& ring = At<Engine::Image>("ArrowStation/Ring");
    int thrown = 0;
    At<Items::Generator>("ArrowStation").ThrowEvent.AddListener([&] { ++thrown; });
    Frames(5);
    EXPECT_EQ(ring.FillAmount(), 0.0f); // nobody at the station yet
    camp->Find("Hero")->GetTransform().SetPosition({0, 0, 0.5f});
    Frames(10);
    EXPECT_GT(ring.FillAmount(), 0.2f);
    Frames(50); // the countdown, a batch of two and their hops
    camp->Find("Hero")->GetTransform().SetPosition({0, 0, -8});
    Frames(2);
    EXPECT_EQ(ring.FillAmount(), 0.0f); // leaving stops the station
    Frames(40);
    ASSERT_GE(thrown, 2);
    EXPECT_EQ(Arrows(), thrown);
    ASSERT_EQ(pile.Pile().size(), static_cast<std::size_t>(thrown));
    for (auto& copy : pile.Pile()) {
        EXPECT_TRUE(copy->ActiveSelf());
        EXPECT_EQ(copy->Parent(), camp->Find("Hero/Back"));
    }
    // The items went back into their pool, switched off.
    for (auto& item : camp->Find("Pools")->Children()) EXPECT_FALSE(item->ActiveSelf());

    // Spending an arrow takes a copy off the pile.
    At<Items::Inventory>("Hero").RemoveArrow(Items::TypeItems::Arrow, 1);
    EXPECT_EQ(Arrows(), thrown - 1);
    EXPECT_EQ(pile.Pile().size(), static_cast<std::size_t>(thrown - 1));
}
