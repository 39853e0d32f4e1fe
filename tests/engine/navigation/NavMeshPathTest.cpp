/*
 * Checks path finding on the walkable grid, from the baked cells up to finished paths. The first
 * tests build small scenes of walls and gates and ask the navigation system for a status and a
 * path, which must agree with each other. Later ones compare the fast searches with slow, plain
 * reference versions written here: a scan of all cells, a shortest walk over the cells, and a run
 * followed one cell at a time. The last two work on a bare grid without a World, changing cells
 * directly and checking the stops that are remembered for straight and diagonal runs.
 */
#include "engine/core/World.hpp"
#include "engine/navigation/NavMeshObstacle.hpp"
#include "engine/navigation/NavMeshRuns.hpp"
#include "engine/navigation/NavMeshSurface.hpp"
#include "engine/navigation/NavigationSystem.hpp"
#include "engine/physics/Collider.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>
#include <vector>

using namespace Engine;

namespace {

// A 20 x 20 field around the origin with 0.25 cells and agents of radius 0.5.
class NavigationPaths : public ::testing::Test {
protected:
    NavigationPaths() {
        world.CreateScene("Test");
        GameObject& ground = world.CreateGameObject("Ground");
        surface = &ground.AddComponent<NavMeshSurface>();
        surface->size = {20, 20};
    }

    // The position is the middle of the box and the size its full extent: a wall at x = -2 that is
    // 16 long reaches from -10 to 6.
    GameObject& Wall(Vec3 position, Vec3 size) {
        GameObject& wall = world.CreateGameObject("Wall");
        wall.GetTransform().SetPosition(position);
        wall.AddComponent<BoxCollider>().size = size;
        return wall;
    }
    NavMeshObstacle& Gate(Vec3 position, Vec3 size) {
        GameObject& gate = world.CreateGameObject("Gate");
        gate.GetTransform().SetPosition(position);
        auto& obstacle = gate.AddComponent<NavMeshObstacle>();
        obstacle.size = size;
        return obstacle;
    }
    NavigationSystem& Navigation() { return world.System<NavigationSystem>(); }
    NavMeshPathStatus Status(Vec3 from, Vec3 to) { return Navigation().PathStatus(from, to); }
    // Asks twice, for the full path and for the status alone, so each test that gets its path here
    // also checks that the two answers match.
    NavMeshPath Path(Vec3 from, Vec3 to) {
        NavMeshPath path;
        Navigation().CalculatePath(from, to, path);
        EXPECT_EQ(path.status, Status(from, to)) << "the cheap status must agree with the full path";
        return path;
    }
    // Every leg of the path crosses walkable cells only (but the step off a
    // blocked rim that the start stands on).
    void ExpectWalkable(const NavMeshPath& path) {
        const NavMeshGrid& grid = Navigation().Grid();
        // Leg i joins corners i - 1 and i. When the first corner is blocked, leg 1 is the step off
        // the rim and the check begins at leg 2. An empty path has no legs and passes.
        std::size_t firstLeg = !path.corners.empty() && !grid.IsWalkableAt(path.corners[0]) ? 2 : 1;
        for (std::size_t i = firstLeg; i < path.corners.size(); ++i)
            EXPECT_TRUE(grid.LineWalkable(path.corners[i - 1], path.corners[i])) << "leg " << i;
    }

    World world;
    NavMeshSurface* surface = nullptr;
};

// The way is 15 m along x and 14 m along z, so a walk over the cells would mix diagonal and
// straight steps. Two corners show that it has been straightened into one line.
TEST_F(NavigationPaths, OpenGroundGivesAStraightTwoCornerPath) {
    NavMeshPath path = Path({-8, 0, -8}, {7, 0, 6});
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    ASSERT_EQ(path.corners.size(), 2u);
    EXPECT_EQ(path.corners.back(), Vec3(7, 0, 6));
}

TEST_F(NavigationPaths, WalksRoundAWallThroughItsGap) {
    // A wall across the field at z = 0 with a gap at its east end (x from 6 to 10).
    Wall({-2, 1, 0}, {16, 2, 0.4f});
    NavMeshPath path = Path({0, 0, -5}, {0, 0, 5});
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    ASSERT_GE(path.corners.size(), 3u);
    ExpectWalkable(path);
    EXPECT_EQ(path.corners.front(), Vec3(0, 0, -5));
    EXPECT_EQ(path.corners.back(), Vec3(0, 0, 5));
    // Round the widened end of the wall (about x = 6.75, z = +-0.95): straight legs are about
    // 17.6 long, where a path along the cells would be 18.8.
    EXPECT_GT(path.Length(), 17.0f);
    // Both bounds matter. Cutting round the bare wall without the agent's radius would give about
    // 15.8 m, too short for the lower one; the unstraightened 18.8 m is too long for this one.
    EXPECT_LT(path.Length(), 18.2f);
}

struct StatusCase {
    const char* name;
    Vec3 from, to;
    NavMeshPathStatus status;
};

// Partial means the start is on the grid but the target is out of reach; Invalid means there is no
// start to walk from. The rim and block cases differ in how far the start lies from walkable
// ground: next to it for the rim, about 2.5 m for the middle of the block.
TEST_F(NavigationPaths, StatusTellsCompletePartialAndInvalid) {
    // A closed pen of walls around (5, 5).
    Wall({5, 1, 3}, {4.4f, 2, 0.4f});
    Wall({5, 1, 7}, {4.4f, 2, 0.4f});
    // The side walls overlap the other two at the corners of the square from 2.8 to 7.2, so no gap
    // is left there.
    Wall({3, 1, 5}, {0.4f, 2, 4.4f});
    Wall({7, 1, 5}, {0.4f, 2, 4.4f});
    Wall({-5, 1, 5}, {4, 2, 4}); // a solid block
    const StatusCase cases[] = {
        {"across open ground", {-8, 0, -8}, {-2, 0, 8}, NavMeshPathStatus::PathComplete},
        {"to a point beside a wall, within reach of the grid",
         {-8, 0, -8},
         {5, 0, 2.6f},
         NavMeshPathStatus::PathComplete},
        {"into the closed pen", {-8, 0, -8}, {5, 0, 5}, NavMeshPathStatus::PathPartial},
        {"out of the closed pen", {5, 0, 5}, {-8, 0, -8}, NavMeshPathStatus::PathPartial},
        {"within the closed pen", {4.5f, 0, 4.5f}, {5.5f, 0, 5.5f}, NavMeshPathStatus::PathComplete},
        {"to a point off the area", {-8, 0, -8}, {30, 0, 0}, NavMeshPathStatus::PathPartial},
        {"from off the area", {30, 0, 0}, {0, 0, 0}, NavMeshPathStatus::PathInvalid},
        {"from just inside the widened rim of a wall", {5, 0, 2.3f}, {0, 0, 0}, NavMeshPathStatus::PathComplete},
        {"from inside a solid block", {-5, 0, 5}, {0, 0, 0}, NavMeshPathStatus::PathInvalid},
    };
    for (const StatusCase& c : cases) {
        SCOPED_TRACE(c.name);
        NavMeshPath path = Path(c.from, c.to);
        EXPECT_EQ(path.status, c.status);
        // A partial path still has corners to walk; only an invalid one comes back empty.
        EXPECT_EQ(path.corners.empty(), c.status == NavMeshPathStatus::PathInvalid);
        ExpectWalkable(path);
    }
}

// From the target at (4, 5), ground outside the west wall is about 1.7 m away and outside the
// south and north walls about 2.7 m, so the west side is the right place to end.
TEST_F(NavigationPaths, APartialPathEndsAtTheClosestReachablePlace) {
    Wall({5, 1, 3}, {4.4f, 2, 0.4f});
    Wall({5, 1, 7}, {4.4f, 2, 0.4f});
    Wall({3, 1, 5}, {0.4f, 2, 4.4f});
    Wall({7, 1, 5}, {0.4f, 2, 4.4f});
    // The target sits nearer the west wall of the pen.
    NavMeshPath path = Path({-8, 0, 5}, {4, 0, 5});
    ASSERT_EQ(path.status, NavMeshPathStatus::PathPartial);
    // Outside the west wall (face at x = 2.8), kept about an agent radius away from it.
    EXPECT_NEAR(path.corners.back().x, 2.8f - 0.5f, 0.35f);
    // The closest place lies straight across the wall from the target, hence at the target's own
    // z.
    EXPECT_NEAR(path.corners.back().z, 5.0f, 0.3f);
}

// The walls leave x from -1.5 to 1.5 open and the gate is exactly that wide. No Step is run
// between the changes: switching the component or its object has to show in the very next query.
TEST_F(NavigationPaths, AnObstacleBlocksOnlyWhileEnabled) {
    // A wall with one door at x = 0, closed by a gate.
    Wall({-5.75f, 1, 0}, {8.5f, 2, 0.4f});
    Wall({5.75f, 1, 0}, {8.5f, 2, 0.4f});
    NavMeshObstacle& gate = Gate({0, 1, 0}, {3, 2, 0.4f});
    const Vec3 from{0, 0, -5}, to{0, 0, 5};
    EXPECT_EQ(Status(from, to), NavMeshPathStatus::PathPartial);
    gate.SetEnabled(false);
    EXPECT_EQ(Status(from, to), NavMeshPathStatus::PathComplete);
    EXPECT_EQ(Path(from, to).corners.size(), 2u); // straight through the door
    gate.GetGameObject().SetActive(true);
    gate.SetEnabled(true);
    EXPECT_EQ(Status(from, to), NavMeshPathStatus::PathPartial);
    gate.GetGameObject().SetActive(false);
    EXPECT_EQ(Status(from, to), NavMeshPathStatus::PathComplete);
}

// Moving a transform, unlike switching an obstacle on or off, is only required to show after the
// next Step, so each move here is followed by one.
TEST_F(NavigationPaths, AMovedObstacleUpdatesTheGridByTheNextFrame) {
    Wall({-5.75f, 1, 0}, {8.5f, 2, 0.4f});
    Wall({5.75f, 1, 0}, {8.5f, 2, 0.4f});
    NavMeshObstacle& gate = Gate({0, 1, 0}, {3, 2, 0.4f});
    const Vec3 from{0, 0, -5}, to{0, 0, 5};
    ASSERT_EQ(Status(from, to), NavMeshPathStatus::PathPartial);
    gate.GetTransform().SetPosition({0, 5, 0}); // lifted above the agents' heads
    world.Step(0.02f);
    EXPECT_EQ(Status(from, to), NavMeshPathStatus::PathComplete);
    gate.GetTransform().SetPosition({0, 1, 0});
    gate.size = {3, 2, 0.4f};
    world.Step(0.02f);
    EXPECT_EQ(Status(from, to), NavMeshPathStatus::PathPartial);
}

// The wall is thinner than a cell, so marking only cells whose centres it covers would leave holes
// along the diagonal. A single hole would turn the status into Complete.
TEST_F(NavigationPaths, ThinRotatedWallsLeaveNoGap) {
    // A thin wall turned 45 degrees, cutting the field corner to corner apart from its ends.
    GameObject& wall = Wall({0, 1, 0}, {0.05f, 2, 24});
    wall.GetTransform().SetEulerAngles({0, 45, 0});
    // The field's diagonal shrinks from 28.3 m to 22.6 m, less than the wall's 24 m. On the 20 x
    // 20 field there would be open ground past both ends.
    surface->size = {16, 16};
    surface->BuildNavMesh();
    EXPECT_EQ(Status({-3, 0, 3}, {3, 0, -3}), NavMeshPathStatus::PathPartial);
}

// Each of the three long shapes spans the full width of the field between start and goal, so if
// any one of them blocked, the path could not be complete.
TEST_F(NavigationPaths, TriggersMovingBodiesAndHighShapesDoNotBlock) {
    Wall({0, 1, 0}, {20, 2, 0.4f}).GetComponent<Collider>()->isTrigger = true;
    GameObject& walker = Wall({0, 1, 2}, {20, 2, 0.4f});
    walker.AddComponent<Rigidbody>();
    Wall({0, 3.5f, 4}, {20, 1, 0.4f}); // a beam above the agents' heads
    // Its top lies level with the ground at y = 0; taken for an obstacle, it would block the whole
    // field.
    Wall({0, -1, 0}, {40, 2, 40});     // the ground itself
    EXPECT_EQ(Status({0, 0, -5}, {0, 0, 8}), NavMeshPathStatus::PathComplete);
}

// The distance from a point to a cell's square, as the grid measures it.
float DistanceToSquare(const NavMeshGrid& grid, Vec3 point, int cell) {
    Vec3 centre = grid.CenterOf(cell);
    // Within half a cell of the centre on both axes the distance is 0. With 0.25 cells, a point
    // 0.3 from the centre along x alone is 0.3 - 0.125 = 0.175 away from the square.
    float half = grid.CellSize() / 2;
    float dx = std::max(std::abs(point.x - centre.x) - half, 0.0f);
    float dz = std::max(std::abs(point.z - centre.z) - half, 0.0f);
    return std::hypot(dx, dz);
}

TEST_F(NavigationPaths, NearestWalkableFindsTheNearestCellOfTheRegionAsAScanOfEveryCellDoes) {
    // A closed pen, a solid block and a wall split the field into regions of different extents.
    Wall({5, 1, 3}, {4.4f, 2, 0.4f});
    Wall({5, 1, 7}, {4.4f, 2, 0.4f});
    Wall({3, 1, 5}, {0.4f, 2, 4.4f});
    Wall({7, 1, 5}, {0.4f, 2, 4.4f});
    Wall({-5, 1, 5}, {4, 2, 4});
    Wall({0, 1, -4}, {20, 2, 0.4f});
    surface->BuildNavMesh();
    const NavMeshGrid& grid = Navigation().Grid();
    // A reach of 0 accepts only a cell that holds the point itself, so these three points must lie
    // on walkable ground.
    const std::uint32_t pen = grid.Region(grid.NearestWalkable({5, 0, 5}, 0));
    const std::uint32_t south = grid.Region(grid.NearestWalkable({0, 0, -8}, 0));
    const std::uint32_t north = grid.Region(grid.NearestWalkable({0, 0, 8}, 0));
    ASSERT_NE(pen, south);
    ASSERT_NE(south, north);
    Random& random = world.GetRandom();
    // Points reach up to 4 m past each edge of the field. Every point is tried with four regions
    // and three reaches, 3600 queries in all; region 0 stands for any region.
    for (int i = 0; i < 300; ++i) {
        // Points on and off the area, some far off it.
        Vec3 point(random.Range(-14.0f, 14.0f), 0, random.Range(-14.0f, 14.0f));
        for (std::uint32_t region : {0u, pen, south, north})
            for (float reach : {0.6f, 3.0f, std::numeric_limits<float>::max()}) {
                SCOPED_TRACE(testing::Message()
                             << "point (" << point.x << ", " << point.z << ") region " << region << " reach " << reach);
                float nearest = std::numeric_limits<float>::max();
                // The reference answer: look at every cell and keep the smallest distance, with no
                // reach limit yet.
                for (int cell = 0; cell < grid.CellCount(); ++cell)
                    if (grid.IsWalkable(cell) && (!region || grid.Region(cell) == region))
                        nearest = std::min(nearest, DistanceToSquare(grid, point, cell));
                int found = grid.NearestWalkable(point, reach, region);
                // When even the nearest cell is too far, the search must say so with -1 rather
                // than return a cell beyond the reach.
                if (nearest > reach) {
                    EXPECT_EQ(found, -1);
                    continue;
                }
                ASSERT_GE(found, 0);
                EXPECT_TRUE(grid.IsWalkable(found));
                if (region) { EXPECT_EQ(grid.Region(found), region); }
                // Distances are compared instead of cell numbers, because several cells may be
                // equally near and any of them is a right answer.
                EXPECT_NEAR(DistanceToSquare(grid, point, found), nearest, 1e-4f);
            }
    }
}

// The shortest walk over the cells (steps of 1 and, diagonally, of the square
// root of 2), in metres; infinite when there is none.
float ShortestWalk(const NavMeshGrid& grid, int from, int to) {
    // Dijkstra's search with costs counted in steps and turned into metres only on return: three
    // straight and two diagonal steps over 0.25 cells give (3 + 2.83) * 0.25, about 1.46 m.
    std::vector<float> cost(static_cast<std::size_t>(grid.CellCount()), std::numeric_limits<float>::infinity());
    using Item = std::pair<float, int>;
    // std::greater turns the queue round so that the cheapest entry comes out first.
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    cost[static_cast<std::size_t>(from)] = 0;
    open.push({0, from});
    while (!open.empty()) {
        auto [g, cell] = open.top();
        open.pop();
        // A cell is pushed again whenever a cheaper way to it turns up, and the older entries stay
        // in the queue. This drops them when they surface.
        if (g > cost[static_cast<std::size_t>(cell)]) continue;
        // The cheapest entry is taken first, so the cost of the target is final once it comes out.
        if (cell == to) return g * grid.CellSize();
        int x = cell % grid.Width(), z = cell / grid.Width();
        for (int dz = -1; dz <= 1; ++dz)
            for (int dx = -1; dx <= 1; ++dx) {
                // The grid's own rule decides which steps are allowed, diagonals included. It must
                // also refuse steps off the grid, since next is used as an index unchecked.
                if ((dx == 0 && dz == 0) || !grid.CanStep(x, z, dx, dz)) continue;
                int next = grid.IndexOf(x + dx, z + dz);
                float step = dx != 0 && dz != 0 ? std::sqrt(2.0f) : 1.0f;
                if (g + step < cost[static_cast<std::size_t>(next)]) {
                    cost[static_cast<std::size_t>(next)] = g + step;
                    open.push({g + step, next});
                }
            }
    }
    return std::numeric_limits<float>::infinity();
}

// Compares paths through sixteen randomly placed and turned walls with the reference walk. Pairs
// that start or end on blocked ground are left out, so the end of a complete path must be the
// exact target.
TEST_F(NavigationPaths, PathsThroughAFieldOfWallsAreWalkableAndNearlyShortest) {
    Random& random = world.GetRandom();
    for (int i = 0; i < 16; ++i) {
        GameObject& wall = Wall({random.Range(-9.0f, 9.0f), 1, random.Range(-9.0f, 9.0f)},
                                {random.Range(0.3f, 6.0f), 2, random.Range(0.3f, 1.0f)});
        wall.GetTransform().SetEulerAngles({0, random.Range(0.0f, 180.0f), 0});
    }
    surface->BuildNavMesh();
    const NavMeshGrid& grid = Navigation().Grid();
    int complete = 0;
    for (int i = 0; i < 100; ++i) {
        Vec3 from(random.Range(-9.5f, 9.5f), 0, random.Range(-9.5f, 9.5f));
        Vec3 to(random.Range(-9.5f, 9.5f), 0, random.Range(-9.5f, 9.5f));
        int fx, fz, tx, tz;
        if (!grid.CellAt(from, fx, fz) || !grid.CellAt(to, tx, tz) || !grid.IsWalkableAt(from) ||
            !grid.IsWalkableAt(to))
            continue;
        SCOPED_TRACE(i);
        // Measured between cell centres, while the path joins the points themselves; the two cells
        // allowed below cover that difference. A walk of 10 m thus permits a path of up to 13 m.
        float shortest = ShortestWalk(grid, grid.IndexOf(fx, fz), grid.IndexOf(tx, tz));
        NavMeshPath path = Path(from, to);
        ExpectWalkable(path);
        // Works both ways: no complete path where the cells are cut off, and no partial one where
        // a walk exists.
        ASSERT_EQ(path.status == NavMeshPathStatus::PathComplete, std::isfinite(shortest));
        if (!std::isfinite(shortest)) continue;
        ++complete;
        EXPECT_EQ(path.corners.back(), to);
        // The search may take a slightly longer way; straightening only shortens it.
        EXPECT_LE(path.Length(), shortest * 1.25f + 2 * grid.CellSize());
    }
    // Guards against a layout so blocked that nearly all pairs are skipped and the test checks
    // next to nothing.
    EXPECT_GT(complete, 20);
}

// The stop of a run found by walking it a cell at a time.
NavMeshRuns::Stop WalkedRunStop(const NavMeshGrid& grid, int x, int z, int dx, int dz, NavAreaMask mask) {
    // Cells outside the grid count as blocked; Contains has to come first so that IndexOf is not
    // asked about them.
    auto walkable = [&](int cx, int cz) {
        return grid.Contains(cx, cz) && grid.IsWalkable(grid.IndexOf(cx, cz), mask);
    };
    if (!walkable(x, z)) return {};
    // The two cells beside a straight run lie at right angles to it: along x the sides are at z +
    // 1 and z - 1. Diagonal runs never use these.
    const int sideX = dz != 0 ? 1 : 0, sideZ = dx != 0 ? 1 : 0;
    for (int steps = 0;; ++steps, x += dx, z += dz) {
        if (dx != 0 && dz != 0) {
            // A diagonal run stops where a straight run along either of its two axes, begun from
            // the neighbouring cell, would find a turn. Those calls have one zero direction, so
            // the recursion goes one level deep.
            if (WalkedRunStop(grid, x + dx, z, dx, 0, mask).turnable ||
                WalkedRunStop(grid, x, z + dz, 0, dz, mask).turnable)
                return {steps, true};
            // A diagonal step needs both cells beside it free as well as the one it leads to, so a
            // run does not cut a wall's corner.
            if (!walkable(x + dx, z) || !walkable(x, z + dz) || !walkable(x + dx, z + dz)) return {steps, false};
            continue;
        }
        // A wall ends here when the cell to the side is free but the one behind it was not, which
        // opens a new way to turn. Along the grid's edge both count as blocked, so the edge itself
        // gives no turns.
        const bool besideAWallsEnd = (walkable(x + sideX, z + sideZ) && !walkable(x - dx + sideX, z - dz + sideZ)) ||
                                     (walkable(x - sideX, z - sideZ) && !walkable(x - dx - sideX, z - dz - sideZ));
        if (besideAWallsEnd) return {steps, true};
        // The count ends on the last walkable cell, not on the one that blocks.
        if (!walkable(x + dx, z + dz)) return {steps, false};
    }
}

// Open cells of 1 x 1.
void ResetToOpenCells(NavMeshGrid& grid, int width, int depth) {
    NavMeshGridSettings settings;
    settings.width = width;
    settings.depth = depth;
    settings.cellSize = 1;
    grid.Reset(settings);
}

// Random blocked cells added round after round (the runs must follow each
// change), with an area that one of the masks leaves out.
TEST(NavigationRuns, EveryRunStopsWhereAWalkCellByCellStopsAfterEveryChange) {
    NavMeshGrid grid;
    ResetToOpenCells(grid, 23, 17);
    grid.TagArea({4, 0, 3}, {12, 0, 9}, 1);
    // A fixed seed gives the same blocked cells on each run.
    Random random(7);
    // The second mask admits area 0 only, so the cells tagged as area 1 are walls to it and open
    // ground to the first.
    const NavAreaMask masks[] = {kAllNavAreas, NavAreaMask{1} << 0};
    for (int round = 0; round < 3; ++round) {
        std::vector<std::int32_t> blocked;
        for (int i = 0; i < 40; ++i) blocked.push_back(random.Range(0, grid.CellCount()));
        // Blocked cells pile up from round to round. The checks after each change fail if runs
        // remembered from the round before are used where a new obstacle has shortened them.
        grid.ChangeObstacle(blocked, +1);
        for (NavAreaMask mask : masks) {
            NavMeshRuns& runs = grid.RunsFor(mask);
            for (int z = 0; z < grid.Depth(); ++z)
                for (int x = 0; x < grid.Width(); ++x)
                    for (auto [dx, dz] :
                         {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}}) {
                        const NavMeshRuns::Stop expected = WalkedRunStop(grid, x, z, dx, dz, mask);
                        const NavMeshRuns::Stop stop = runs.From(grid, x, z, dx, dz);
                        ASSERT_TRUE(stop.steps == expected.steps && stop.turnable == expected.turnable)
                            << "round " << round << ", mask " << mask << ", from (" << x << ", " << z << ") along ("
                            << dx << ", " << dz << "): " << stop.steps << (stop.turnable ? " turnable" : "")
                            << " instead of " << expected.steps << (expected.turnable ? " turnable" : "");
                    }
        }
    }
    EXPECT_EQ(grid.RunsFor(masks[0]).From(grid, -1, 0, 1, 0).steps, -1) << "outside the grid";
}

// Runs longer than what a kept step count holds are read on from farther cells.
TEST(NavigationRuns, RunsOverThirtyThousandCellsKeepTheirLength) {
    NavMeshGrid grid;
    // Three rows deep, so the runs along the middle row have a side cell on both hands.
    ResetToOpenCells(grid, 40000, 3);
    grid.ChangeObstacle({grid.IndexOf(35000, 0)}, +1);
    struct Case {
        // From x = 1 eastwards the run stops at 35001, just past the blocked cell, after 35000
        // steps; from 36000 westwards it stops at 34999 after 1001. From 34998 the blocked cell
        // already lies behind, so nothing stops the run before x = 0.
        int x, dx;
        NavMeshRuns::Stop stop;
    } cases[] = {
        {1, 1, {35000, true}}, // beside the end of the blocked cell
        {36000, -1, {1001, true}},
        {34998, -1, {34998, false}}, // on to the grid's edge
        {39998, -1, {4999, true}},
    };
    // Twice: walked the first time, read back the second.
    for (int pass = 0; pass < 2; ++pass)
        for (const Case& c : cases) {
            const NavMeshRuns::Stop stop = grid.RunsFor(kAllNavAreas).From(grid, c.x, 1, c.dx, 0);
            EXPECT_TRUE(stop.steps == c.stop.steps && stop.turnable == c.stop.turnable)
                << "pass " << pass << " from " << c.x << " along " << c.dx << ": " << stop.steps
                << (stop.turnable ? " turnable" : "");
        }
}

} // namespace
