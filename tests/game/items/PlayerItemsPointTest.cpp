/*
 * Checks that adding the component makes it the shared instance, and that a search by kind returns
 * the first point in list order that is not busy. The result points into the component's own list,
 * or is null when the kind has no free point.
 */
#include "game/items/PlayerItemsPoint.hpp"

#include "engine/core/World.hpp"

#include <gtest/gtest.h>

using Items::PlayerItemsPoint;
using Items::PointData;
using Items::TypeItems;

namespace {

PointData Point(TypeItems kind, bool busy = false) {
    PointData data;
    data.typeItems = kind;
    data.busy = busy;
    return data;
}

} // namespace

TEST(PlayerItemsPoint, CreationMakesItTheInstance) {
    Engine::World world;
    world.CreateScene("Level");
    auto& points = world.CreateGameObject("Hero").AddComponent<PlayerItemsPoint>();
    EXPECT_EQ(PlayerItemsPoint::instance.Get(), &points);
}

TEST(PlayerItemsPoint, AFreePointIsTheFirstOfTheKindThatIsNotBusy) {
    Engine::World world;
    world.CreateScene("Level");
    auto& hero = world.CreateGameObject("Hero").AddComponent<PlayerItemsPoint>();
    hero.points = {Point(TypeItems::Arrow), Point(TypeItems::Chest, true), Point(TypeItems::Chest),
                   Point(TypeItems::Chest)};
    // Index 1 is a chest point but busy, and index 3 is free but comes later, so index 2 is the
    // answer.
    EXPECT_EQ(hero.FindFreePoint(TypeItems::Chest), &hero.points[2]);
    EXPECT_EQ(hero.FindFreePoint(TypeItems::Sword), nullptr);
    // A second chest finds no place once every chest point is taken.
    hero.points[2].busy = true;
    hero.points[3].busy = true;
    EXPECT_EQ(hero.FindFreePoint(TypeItems::Chest), nullptr);
}
