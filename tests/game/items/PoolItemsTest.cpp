/*
 * Checks how the item pools are filled, what they lend and how a lent item starts its hop. The
 * items are copies of a template, made when the component is created, and an item counts as free
 * simply while its object is switched off. GetProjectile just finds the first free one, so it
 * keeps returning the same item until someone switches it on; ActiveItem also places it, switches
 * it on and starts the hop toward the given carrier.
 */
#include "game/items/PoolItems.hpp"

#include "ItemTestSupport.hpp"

#include "game/combat/ArrowScript.hpp"

#include <gtest/gtest.h>

using Items::ArrowScript;
using Items::ItemsPoolData;
using Items::TypeItems;
using namespace ItemTest;

namespace {

struct PoolFixture : ::testing::Test {
    Engine::World world;
    Items::WeaponData table;
    Engine::GameObject* templates = nullptr;
    Engine::GameObject* holder = nullptr;

    PoolFixture() {
        world.CreateScene("Level");
        UseRegistry(world);
        FillWeapons(table);
        templates = &world.CreateGameObject("Templates");
        templates->SetActive(false); // keeps the templates out of the lifecycle
        holder = &world.CreateGameObject("Pools");
    }
    ArrowScript& Template(TypeItems kind) { return MakeItem(world, table, kind, &templates->GetTransform()); }
    static ItemsPoolData Pool(ArrowScript& prefab, int count, TypeItems kind) {
        ItemsPoolData data;
        data.prefabItem = &prefab;
        data.countItems = count;
        data.type = kind;
        return data;
    }
    Items::PoolItems& MakePools(std::vector<ItemsPoolData> pools) {
        // The pools are filled on creation, but itemsPools can be set only once the component
        // exists. The scope has to span both steps: it holds back the component's start-up until
        // it ends, so that the list is there when the copies are made.
        Engine::World::ConstructionScope scope(world);
        auto& component = holder->AddComponent<Items::PoolItems>();
        SetField(component, "itemsPools", std::move(pools));
        return component;
    }
    // The items the pools created, in the order of their pools.
    std::vector<ArrowScript*> Created() const {
        std::vector<ArrowScript*> items;
        // The second argument includes switched-off objects; without it the fresh copies would be
        // missing from the list.
        holder->GetComponentsInChildren(items, true);
        return items;
    }
};

} // namespace

TEST_F(PoolFixture, CreationFillsEveryPoolWithSwitchedOffCopiesUnderThePoolsObject) {
    ArrowScript& arrow = Template(TypeItems::Arrow);
    ArrowScript& axe = Template(TypeItems::BigAxe);
    MakePools({Pool(arrow, 3, TypeItems::Arrow), Pool(axe, 2, TypeItems::BigAxe)});
    auto items = Created();
    ASSERT_EQ(items.size(), 5u);
    for (std::size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NE(items[i], &arrow);
        EXPECT_EQ(items[i]->GetGameObject().Parent(), holder);
        // A template is itself switched on and only its parent is off, so a copy that is off by
        // its own flag was switched off by the pool.
        EXPECT_FALSE(items[i]->GetGameObject().ActiveSelf());
        EXPECT_EQ(items[i]->typeItems, i < 3 ? TypeItems::Arrow : TypeItems::BigAxe);
    }
}

TEST_F(PoolFixture, LendingTakesTheFirstSwitchedOffItemAndChangesNothing) {
    auto& pools = MakePools({Pool(Template(TypeItems::Arrow), 2, TypeItems::Arrow)});
    auto items = Created();
    ArrowScript* first = pools.GetProjectile(TypeItems::Arrow);
    EXPECT_EQ(first, items[0]);
    EXPECT_EQ(pools.GetProjectile(TypeItems::Arrow), first); // not enabled in between
    first->GetGameObject().SetActive(true);
    EXPECT_EQ(pools.GetProjectile(TypeItems::Arrow), items[1]);
    items[1]->GetGameObject().SetActive(true);
    EXPECT_EQ(pools.GetProjectile(TypeItems::Arrow), nullptr); // exhausted
    first->GetGameObject().SetActive(false);                   // returned
    EXPECT_EQ(pools.GetProjectile(TypeItems::Arrow), first);
}

TEST_F(PoolFixture, OnlyTheFirstPoolOfAKindEverLends) {
    ArrowScript& arrow = Template(TypeItems::Arrow);
    auto& pools = MakePools({Pool(arrow, 1, TypeItems::Arrow), Pool(arrow, 2, TypeItems::Arrow)});
    auto items = Created();
    ASSERT_EQ(items.size(), 3u);
    // This uses up the first arrow pool. The two free arrows of the second pool are not searched,
    // so neither call below finds an item.
    items[0]->GetGameObject().SetActive(true);
    EXPECT_EQ(pools.GetProjectile(TypeItems::Arrow), nullptr);
    pools.ActiveItem({0, 0, 0}, TypeItems::Arrow, true, holder);
    EXPECT_FALSE(items[1]->GetGameObject().ActiveSelf());
    EXPECT_FALSE(items[2]->GetGameObject().ActiveSelf());
}

TEST_F(PoolFixture, AKindWithoutAFreeItemLendsNothing) {
    struct Case {
        const char* name;
        int count;
        TypeItems asked;
    };
    const Case cases[] = {{"no pool of the kind", 2, TypeItems::Sword}, {"empty pool", 0, TypeItems::Arrow}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each pass adds another PoolItems to the same holder. In the second pass Created()
        // therefore still lists the two arrows of the first, and they must stay off as well.
        auto& pools = MakePools({Pool(Template(TypeItems::Arrow), c.count, TypeItems::Arrow)});
        EXPECT_EQ(pools.GetProjectile(c.asked), nullptr);
        pools.ActiveItem({0, 0, 0}, c.asked, true, holder);
        for (ArrowScript* item : Created()) EXPECT_FALSE(item->GetGameObject().ActiveSelf());
    }
}

TEST_F(PoolFixture, APickupIsPlacedUnturnedSwitchedOnAndStartsItsHop) {
    auto& pools = MakePools({Pool(Template(TypeItems::Arrow), 2, TypeItems::Arrow)});
    ArrowScript* item = Created()[0];
    // Turned beforehand, so that the reset of the rotation by ActiveItem can be seen.
    item->GetTransform().SetRotation(Engine::FromEuler({10, 20, 30}));
    Engine::GameObject& hero = world.CreateGameObject("Hero");
    hero.GetTransform().SetPosition({10, 0, 0});
    pools.ActiveItem({1, 0.5f, 2}, TypeItems::Arrow, true, &hero);
    EXPECT_TRUE(item->GetGameObject().ActiveSelf());
    // A quaternion and its negative describe the same rotation, hence the absolute value of the
    // dot product.
    EXPECT_NEAR(std::abs(glm::dot(item->GetTransform().Rotation(), Engine::kIdentityRotation)), 1.0f, 1e-6f);
    Engine::Vec3 at = item->GetTransform().Position();
    EXPECT_NEAR(at.x, 1.0f, 1e-6f);
    EXPECT_NEAR(at.y, 0.7f, 1e-6f); // the first rise runs at once
    EXPECT_NEAR(at.z, 2.0f, 1e-6f);
    EXPECT_EQ(pools.GetProjectile(TypeItems::Arrow), Created()[1]);
}
