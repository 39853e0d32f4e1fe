// Areas of the walkable grid: volumes tag cells, agents and path queries keep
// to the areas of their mask.
#include "engine/core/World.hpp"
#include "engine/navigation/NavMeshAgent.hpp"
#include "engine/navigation/NavMeshAreaVolume.hpp"
#include "engine/navigation/NavMeshObstacle.hpp"
#include "engine/navigation/NavMeshSurface.hpp"
#include "engine/navigation/NavigationSystem.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Engine;

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr NavAreaMask kYard = 1u << 1; // the one area the yard's agents may walk

// A 30 x 30 field around the origin; the yard, area 1, is the square from
// (-10, -10) to (0, 0) in its south-west.
class NavigationAreas : public ::testing::Test {
protected:
    NavigationAreas() {
        world.CreateScene("Test");
        world.CreateGameObject("Ground").AddComponent<NavMeshSurface>().size = {30, 30};
        yard = &Volume("Yard", {-5, 0, -5}, {10, 2, 10}, 1);
    }

    NavMeshAreaVolume& Volume(const char* name, Vec3 position, Vec3 size, int area) {
        GameObject& object = world.CreateGameObject(name);
        object.GetTransform().SetPosition(position);
        auto& volume = object.AddComponent<NavMeshAreaVolume>();
        volume.size = size;
        volume.area = area;
        // Fields set after the enabling: tag again with them.
        volume.SetEnabled(false);
        volume.SetEnabled(true);
        return volume;
    }
    NavMeshAgent& Agent(const char* name, Vec3 position, NavAreaMask mask) {
        GameObject& object = world.CreateGameObject(name);
        object.GetTransform().SetPosition(position);
        auto& agent = object.AddComponent<NavMeshAgent>();
        agent.areaMask = static_cast<std::int32_t>(mask);
        return agent;
    }
    NavigationSystem& Navigation() { return world.System<NavigationSystem>(); }
    int AreaAt(Vec3 point) {
        const NavMeshGrid& grid = Navigation().Grid();
        int x, z;
        EXPECT_TRUE(grid.CellAt(point, x, z));
        return grid.AreaOf(grid.IndexOf(x, z));
    }
    static bool InYard(Vec3 p) { return p.x >= -10 && p.x <= 0 && p.z >= -10 && p.z <= 0; }
    static Vec3 At(const NavMeshAgent& agent) { return agent.GetTransform().Position(); }

    World world;
    NavMeshAreaVolume* yard = nullptr;
};

TEST_F(NavigationAreas, VolumesTagTheCellsUnderThemWhileEnabledAndTheLastEnabledWins) {
    EXPECT_EQ(AreaAt({-9.9f, 0, -9.9f}), 1);
    EXPECT_EQ(AreaAt({-0.1f, 0, -0.1f}), 1);
    EXPECT_EQ(AreaAt({0.1f, 0, -5}), 0);
    EXPECT_EQ(AreaAt({-5, 0, 0.1f}), 0);
    // A second volume over the yard's east half takes those cells.
    NavMeshAreaVolume& shed = Volume("Shed", {-2.5f, 0, -5}, {5, 2, 10}, 3);
    EXPECT_EQ(AreaAt({-1, 0, -5}), 3);
    EXPECT_EQ(AreaAt({-8, 0, -5}), 1);
    shed.SetEnabled(false);
    EXPECT_EQ(AreaAt({-1, 0, -5}), 1);
    yard->SetEnabled(false);
    EXPECT_EQ(AreaAt({-5, 0, -5}), 0);
    // A bake keeps the volumes enabled at the time.
    yard->SetEnabled(true);
    Navigation().Surface()->BuildNavMesh();
    EXPECT_EQ(AreaAt({-5, 0, -5}), 1);
}

TEST_F(NavigationAreas, PathsKeepToTheAreasOfTheirMask) {
    struct Case {
        const char* what;
        NavAreaMask mask;
        Vec3 from, to;
        NavMeshPathStatus status;
    };
    const Case cases[] = {
        {"every area: across the yard's edge", kAllNavAreas, {-5, 0, -5}, {8, 0, 8}, NavMeshPathStatus::PathComplete},
        {"the yard only: within it", kYard, {-8, 0, -8}, {-2, 0, -1}, NavMeshPathStatus::PathComplete},
        {"the yard only: out of it", kYard, {-5, 0, -5}, {8, 0, 8}, NavMeshPathStatus::PathPartial},
        {"the yard only: from outside it", kYard, {8, 0, 8}, {-5, 0, -5}, NavMeshPathStatus::PathInvalid},
        {"the yard and area 0: out of it", kYard | 1u, {-5, 0, -5}, {8, 0, 8}, NavMeshPathStatus::PathComplete},
        {"area 0 only: into the yard", 1u, {8, 0, 8}, {-5, 0, -5}, NavMeshPathStatus::PathPartial},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NavMeshPath path;
        Navigation().CalculatePath(c.from, c.to, path, c.mask);
        EXPECT_EQ(path.status, c.status);
        EXPECT_EQ(Navigation().PathStatus(c.from, c.to, c.mask), c.status) << "the cheap status must agree";
        const NavMeshGrid& grid = Navigation().Grid();
        for (std::size_t i = 1; i < path.corners.size(); ++i)
            EXPECT_TRUE(grid.LineWalkable(path.corners[i - 1], path.corners[i], c.mask)) << "leg " << i;
    }
    // Out of the yard, the walk ends at its edge nearest the target.
    NavMeshPath path;
    Navigation().CalculatePath({-5, 0, -5}, {8, 0, 8}, path, kYard);
    ASSERT_FALSE(path.corners.empty());
    EXPECT_NEAR(path.corners.back().x, 0, 0.3f);
    EXPECT_NEAR(path.corners.back().z, 0, 0.3f);
}

TEST_F(NavigationAreas, AnAreaCutInTwoByAnObstacleIsTwoRegionsForItsMaskOnly) {
    // A closed gate across the yard's middle.
    GameObject& gate = world.CreateGameObject("Gate");
    gate.GetTransform().SetPosition({-5, 1, -5});
    gate.AddComponent<NavMeshObstacle>().size = {10, 2, 0.5f};
    EXPECT_EQ(Navigation().PathStatus({-5, 0, -8}, {-5, 0, -2}, kYard), NavMeshPathStatus::PathPartial);
    // Walkers of every area go round it, outside the yard.
    EXPECT_EQ(Navigation().PathStatus({-5, 0, -8}, {-5, 0, -2}), NavMeshPathStatus::PathComplete);
    gate.SetActive(false);
    EXPECT_EQ(Navigation().PathStatus({-5, 0, -8}, {-5, 0, -2}, kYard), NavMeshPathStatus::PathComplete);
}

TEST_F(NavigationAreas, ConfinedAgentsFollowingATargetOutsideStandAtTheEdgeAndNeverLeave) {
    // A crowd of the yard's walkers chase a target that runs round outside it,
    // pushing each other at the edge; a free walker goes with them.
    std::vector<NavMeshAgent*> confined;
    for (int i = 0; i < 6; ++i)
        confined.push_back(
            &Agent("Confined", {-8.0f + static_cast<float>(i), 0, -8.0f + static_cast<float>(i % 3)}, kYard));
    NavMeshAgent& free = Agent("Free", {-6, 0, -3}, kAllNavAreas);
    const NavMeshGrid& grid = Navigation().Grid();
    for (int frame = 0; frame < 60 * 15; ++frame) {
        const float t = static_cast<float>(frame) * kFrame;
        const Vec3 target{6 * std::cos(t * 0.6f), 0, 6 * std::sin(t * 0.6f) + 2};
        for (NavMeshAgent* agent : confined) agent->SetDestination(target);
        free.SetDestination(target);
        world.Step(kFrame);
        for (NavMeshAgent* agent : confined) {
            ASSERT_TRUE(InYard(At(*agent))) << "frame " << frame << " at " << At(*agent).x << ", " << At(*agent).z;
            ASSERT_TRUE(grid.IsWalkableAt(At(*agent), kYard)) << "frame " << frame;
        }
    }
    EXPECT_FALSE(InYard(At(free))) << "the free walker left the yard after the target";
    // They walked to the edge rather than standing where they began.
    for (NavMeshAgent* agent : confined) EXPECT_GT(At(*agent).x + At(*agent).z, -6.0f);
}

} // namespace
