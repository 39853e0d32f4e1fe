/*
 * Tests how the inventory keeps its stacks when items are added, removed or cleared, and which
 * events it raises. The fixture's listeners record every added and removed event, while the tests
 * compare the whole stack list, order and damage included. No frame is stepped, since each call
 * takes effect before it returns. A stack, once made, keeps its place and its damage even at
 * amount 0.
 */
#include "game/items/Inventory.hpp"

#include "engine/core/World.hpp"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

using Items::ArrowData;
using Items::Inventory;
using Items::TypeItems;

namespace {

using Raised = std::tuple<TypeItems, int>;

struct InventoryFixture : ::testing::Test {
    Engine::World world;
    // Bound by MakeInventory, which needs a living world, so world has to stay declared above it.
    Inventory& inventory;
    std::vector<Raised> added, removed;

    InventoryFixture() : inventory(MakeInventory(world)) {
        inventory.ItemAddedEvent.AddListener([this](TypeItems kind, int count) { added.emplace_back(kind, count); });
        inventory.ItemRemovedEvent.AddListener(
            [this](TypeItems kind, int count) { removed.emplace_back(kind, count); });
    }
    // Static because it runs in the constructor's initialiser list, before the other members
    // exist.
    static Inventory& MakeInventory(Engine::World& world) {
        world.CreateScene("Level");
        return world.CreateGameObject("Hero").AddComponent<Inventory>();
    }
    // Writes the list directly and so raises no event; added and removed then hold just what the
    // tested call reported.
    void Stacks(std::vector<ArrowData> stacks) { inventory.Items = std::move(stacks); }
};

void ExpectStacks(const std::vector<ArrowData>& actual, const std::vector<ArrowData>& expected) {
    // ASSERT leaves this helper when the sizes differ, which keeps the loop from reading past the
    // end of actual. The calling test carries on.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(actual[i].amount, expected[i].amount) << "stack " << i;
        EXPECT_EQ(actual[i].damage, expected[i].damage) << "stack " << i;
        EXPECT_EQ(actual[i].typeItems, expected[i].typeItems) << "stack " << i;
    }
}

} // namespace

TEST_F(InventoryFixture, CreationMakesItTheInstance) {
    EXPECT_EQ(Inventory::instance.Get(), &inventory);
    // The newest inventory takes over the static instance, even while the earlier one is still
    // alive.
    Inventory& later = world.CreateGameObject("Other").AddComponent<Inventory>();
    EXPECT_EQ(Inventory::instance.Get(), &later);
}

TEST_F(InventoryFixture, FirstAddToAnEmptyInventoryStartsAStackAndRaisesTheAddedCount) {
    inventory.AddArrow(3, 2, TypeItems::Arrow);
    ExpectStacks(inventory.Items, {{3, 2, TypeItems::Arrow}});
    EXPECT_EQ(added, (std::vector<Raised>{{TypeItems::Arrow, 3}}));
}

TEST_F(InventoryFixture, SecondAddKeepsTheFirstDamage) {
    Stacks({{1, 3, TypeItems::Arrow}, {4, 1, TypeItems::Sword}});
    // The amount becomes 4 + 2 = 6 and the damage stays 1, not 5. The event carries the 2 items
    // added, not the new total.
    inventory.AddArrow(2, 5, TypeItems::Sword);
    ExpectStacks(inventory.Items, {{1, 3, TypeItems::Arrow}, {6, 1, TypeItems::Sword}});
    EXPECT_EQ(added, (std::vector<Raised>{{TypeItems::Sword, 2}}));
}

TEST_F(InventoryFixture, NewKindsAreAppendedInOrderOfArrival) {
    inventory.AddArrow(1, 1, TypeItems::BigAxe);
    inventory.AddArrow(1, 2, TypeItems::StarSmall);
    // Joins the existing axe stack: the amount goes to 2, the damage of 9 is ignored, and the
    // stack stays first.
    inventory.AddArrow(1, 9, TypeItems::BigAxe);
    ExpectStacks(inventory.Items, {{2, 1, TypeItems::BigAxe}, {1, 2, TypeItems::StarSmall}});
}

TEST_F(InventoryFixture, AStackEmptiedToZeroStaysInPlaceAndTakesTheNextItems) {
    Stacks({{1, 1, TypeItems::Arrow}, {2, 1, TypeItems::Sword}});
    inventory.RemoveArrow(TypeItems::Arrow, 1);
    ExpectStacks(inventory.Items, {{0, 1, TypeItems::Arrow}, {2, 1, TypeItems::Sword}});
    // The empty stack is reused where it stands and still holds its damage of 1, so the 7 passed
    // here has no effect.
    inventory.AddArrow(2, 7, TypeItems::Arrow);
    ExpectStacks(inventory.Items, {{2, 1, TypeItems::Arrow}, {2, 1, TypeItems::Sword}});
    EXPECT_EQ(removed, (std::vector<Raised>{{TypeItems::Arrow, 1}}));
}

TEST_F(InventoryFixture, RemovingTakesFromTheStackOfTheKindAndRaisesTheRemovedCount) {
    Stacks({{3, 1, TypeItems::Arrow}, {2, 1, TypeItems::Sword}});
    // The kind comes first here but last in AddArrow.
    inventory.RemoveArrow(TypeItems::Sword, 1);
    ExpectStacks(inventory.Items, {{3, 1, TypeItems::Arrow}, {1, 1, TypeItems::Sword}});
    EXPECT_EQ(removed, (std::vector<Raised>{{TypeItems::Sword, 1}}));
}

TEST_F(InventoryFixture, RemovingWhatIsNotCarriedChangesNothingAndRaisesNothing) {
    struct Case {
        const char* name;
        std::vector<ArrowData> stacks;
        TypeItems kind;
    };
    const Case cases[] = {
        {"empty inventory", {}, TypeItems::Arrow},
        {"stack at 0", {{0, 1, TypeItems::Arrow}, {2, 1, TypeItems::Sword}}, TypeItems::Arrow},
        {"kind without a stack", {{2, 1, TypeItems::Sword}}, TypeItems::BigAxe},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stacks(c.stacks);
        inventory.RemoveArrow(c.kind, 1);
        ExpectStacks(inventory.Items, c.stacks);
        // The list is not emptied between cases, so an event raised by one case also fails those
        // after it.
        EXPECT_TRUE(removed.empty());
    }
}

TEST_F(InventoryFixture, RemovingSkipsAnEmptyStackForALaterOneOfTheSameKind) {
    // Only scene data can hold two stacks of a kind; the first with an item is used.
    Stacks({{0, 1, TypeItems::Arrow}, {2, 4, TypeItems::Arrow}});
    // The different damage values, 1 and 4, show which stack gave the item: the second drops from
    // 2 to 1.
    inventory.RemoveArrow(TypeItems::Arrow, 1);
    ExpectStacks(inventory.Items, {{0, 1, TypeItems::Arrow}, {1, 4, TypeItems::Arrow}});
}

TEST_F(InventoryFixture, ClearAllEmptiesEveryStackKeepsThemAndRaisesNothing) {
    Stacks({{4, 1, TypeItems::Arrow}, {2, 3, TypeItems::BigAxe}});
    // Sets the amounts to 0 and leaves kind and damage alone. A listener that keeps its own count
    // from the two events is not told of this.
    inventory.ClearAll();
    ExpectStacks(inventory.Items, {{0, 1, TypeItems::Arrow}, {0, 3, TypeItems::BigAxe}});
    EXPECT_TRUE(added.empty());
    EXPECT_TRUE(removed.empty());
}
