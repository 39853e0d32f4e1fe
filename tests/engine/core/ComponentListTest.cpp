// A system's list of components: order of joining, changes during a walk,
// and many joins and leaves (the list finds each entry by its address).
#include "engine/core/ComponentList.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using Engine::ComponentList;
using ::testing::ElementsAre;

namespace {

struct Item {
    int id = 0;
};

// Reads each entry through its pointer, so Items() must hold no empty places when this is called.
std::vector<int> Ids(const ComponentList<Item>& list) {
    std::vector<int> ids;
    for (const Item* item : list.Items()) ids.push_back(item->id);
    return ids;
}

TEST(ComponentLists, KeepTheOrderOfJoiningAndTakeEachOnce) {
    Item a{1}, b{2}, c{3};
    ComponentList<Item> list;
    list.Add(a);
    list.Add(b);
    // Adding an item that is already in the list changes neither its place nor the count.
    list.Add(a);
    list.Add(c);
    EXPECT_THAT(Ids(list), ElementsAre(1, 2, 3));
    list.Remove(b);
    EXPECT_FALSE(list.Contains(b));
    EXPECT_TRUE(list.Contains(c));
    list.Add(b);
    EXPECT_THAT(Ids(list), ElementsAre(1, 3, 2)) << "joining again goes to the end";
    list.Remove(b);
    // Removing an item that has already left must do nothing.
    list.Remove(b);
    EXPECT_THAT(Ids(list), ElementsAre(1, 3));
}

TEST(ComponentLists, AWalkSkipsWhatLeavesAndVisitsWhatJoinsNextTime) {
    std::vector<Item> items(4);
    for (int i = 0; i < 4; ++i) items[static_cast<std::size_t>(i)].id = i;
    Item late{9};
    ComponentList<Item> list;
    for (Item& item : items) list.Add(item);
    std::vector<int> visited;
    list.ForEach([&](Item& item) {
        visited.push_back(item.id);
        if (item.id == 0) {
            // Item 2 leaves before the walk reaches it, so it must not be visited. The late item
            // joins at the end but waits for the next walk.
            list.Remove(items[2]);
            list.Add(late);
        }
    });
    EXPECT_THAT(visited, ElementsAre(0, 1, 3));
    EXPECT_THAT(Ids(list), ElementsAre(0, 1, 3, 9));
}

TEST(ComponentLists, ManyJoinsAndLeavesAgreeWithAPlainList) {
    // Sized once and never grown, because the list holds the items' addresses and a reallocation
    // would move them.
    std::vector<Item> items(3000);
    for (std::size_t i = 0; i < items.size(); ++i) items[i].id = static_cast<int>(i);
    ComponentList<Item> list;
    std::vector<int> expected;
    unsigned state = 12345;
    auto next = [&] {
        // A fixed start value gives the same sequence on every run. Unsigned overflow wraps by
        // definition, and the shift drops the lowest bits, which vary least in such a generator.
        state = state * 1103515245u + 12345u;
        return (state >> 8) % items.size();
    };
    for (int round = 0; round < 20000; ++round) {
        // Each round flips one item: it joins if absent and leaves if present, and the plain
        // vector does the same.
        Item& item = items[next()];
        auto at = std::find(expected.begin(), expected.end(), item.id);
        if (at == expected.end()) {
            list.Add(item);
            expected.push_back(item.id);
        } else {
            list.Remove(item);
            expected.erase(at);
        }
        // Comparing the whole list is slow, so it happens at rounds 0, 997, 1994 and so on, with a
        // last one after the loop.
        if (round % 997 == 0) { ASSERT_EQ(Ids(list), expected) << "round " << round; }
    }
    EXPECT_EQ(Ids(list), expected);
    for (const Item& item : items)
        EXPECT_EQ(list.Contains(item), std::find(expected.begin(), expected.end(), item.id) != expected.end());
}

} // namespace
