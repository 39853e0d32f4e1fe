/*
 * Runs agents inside a complete World at 60 frames a second and judges them by where their
 * transforms end up. The tests lay a field, add walls and agents, give destinations, and then call
 * World::Step in a loop, reading positions between steps to catch what happens on the way as well
 * as at the end. Speeds, gaps and sideways drift are thus measured from outside rather than taken
 * from the agents' own account. The scenes cover path following, stopping, renewed destinations,
 * agents meeting or crowding each other, and triggers.
 */
#include "engine/core/World.hpp"
#include "engine/navigation/NavMeshAgent.hpp"
#include "engine/navigation/NavMeshSurface.hpp"
#include "engine/navigation/NavigationSystem.hpp"
#include "engine/physics/Collider.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace Engine;

namespace {

class NavigationAgents : public ::testing::Test {
protected:
    // Frame counts below are durations in disguise: 60 frames are one second, 600 are ten.
    static constexpr float kFrame = 1.0f / 60;

    NavigationAgents() {
        world.CreateScene("Test");
        surface = &world.CreateGameObject("Ground").AddComponent<NavMeshSurface>();
        surface->size = {30, 30};
    }

    // The object is moved into place before the agent component is added, so the agent comes into
    // being where the test wants it and not at the origin.
    NavMeshAgent& Agent(const char* name, Vec3 position) {
        GameObject& object = world.CreateGameObject(name);
        object.GetTransform().SetPosition(position);
        return object.AddComponent<NavMeshAgent>();
    }
    static Vec3 At(const NavMeshAgent& agent) { return agent.GetTransform().Position(); }
    // Distance on the ground plane only; a difference in height between agent and goal does not
    // count.
    static float Flat(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

    World world;
    NavMeshSurface* surface = nullptr;
};

// The wall spans x from -5 to 5 right across the straight line, so the walker has to turn corners
// and still respect its speed limit, keep to walkable cells and halt at the stopping distance.
TEST_F(NavigationAgents, WalksItsPathAtItsSpeedAndStopsAtTheDestination) {
    GameObject& wall = world.CreateGameObject("Wall");
    wall.GetTransform().SetPosition({0, 1, 0});
    wall.AddComponent<BoxCollider>().size = {10, 2, 0.5f};
    NavMeshAgent& agent = Agent("Walker", {0, 0, -5});
    agent.stoppingDistance = 0.5f;
    ASSERT_TRUE(agent.SetDestination({0, 0, 5}));
    EXPECT_EQ(agent.PathStatus(), NavMeshPathStatus::PathComplete);
    float fastest = 0;
    for (int frame = 0; frame < 600; ++frame) {
        Vec3 before = At(agent);
        world.Step(kFrame);
        // Speed is taken from the distance moved in one frame. Dividing by 1/60 also multiplies
        // rounding errors in the positions by 60, hence the small allowance in the upper bound.
        fastest = std::max(fastest, Flat(before, At(agent)) / kFrame);
        EXPECT_TRUE(world.System<NavigationSystem>().Grid().IsWalkableAt(At(agent))) << "frame " << frame;
    }
    EXPECT_LE(fastest, agent.speed + 1e-3f);
    // Without this lower bound an agent that crept along would pass the limit above.
    EXPECT_GT(fastest, agent.speed * 0.95f);
    EXPECT_NEAR(Flat(At(agent), {0, 0, 5}), 0.5f, 0.05f);
    EXPECT_NEAR(agent.RemainingDistance(), 0.5f, 0.05f);
    EXPECT_LT(glm::length(agent.Velocity()), 0.01f);
}

// The destination is given once, before either halt. Walking on after both shows that neither a
// zero speed nor isStopped drops it.
TEST_F(NavigationAgents, StandsWhileStoppedOrWithoutSpeedAndKeepsItsDestination) {
    NavMeshAgent& agent = Agent("Walker", {0, 0, 0});
    agent.SetDestination({10, 0, 0});
    agent.speed = 0;
    for (int frame = 0; frame < 30; ++frame) world.Step(kFrame);
    EXPECT_EQ(At(agent), Vec3(0, 0, 0));
    agent.speed = 3.5f;
    agent.isStopped = true;
    for (int frame = 0; frame < 30; ++frame) world.Step(kFrame);
    EXPECT_EQ(At(agent), Vec3(0, 0, 0));
    agent.isStopped = false;
    // One second at 3.5 per second covers 3.5 m at most; asking for more than 2 m leaves room for
    // picking up speed.
    for (int frame = 0; frame < 60; ++frame) world.Step(kFrame);
    EXPECT_GT(At(agent).x, 2.0f);
    EXPECT_EQ(agent.Destination(), Vec3(10, 0, 0));
    // It turned from its start facing (+Z) to where it walks (+X).
    EXPECT_GT(agent.GetTransform().Forward().x, 0.99f);
}

// The quarry ends at x = -5 + 300 * 0.02 = 1, which is 11 m from the chaser's start. To be within
// 0.3 m after five seconds the chaser must average over 2.1 m/s, which it could not do if each new
// destination made it start afresh.
TEST_F(NavigationAgents, ADestinationRenewedEveryStepIsFollowed) {
    NavMeshAgent& agent = Agent("Chaser", {-10, 0, 0});
    Vec3 target{-5, 0, 0};
    for (int frame = 0; frame < 300; ++frame) {
        target.x = std::min(target.x + 0.02f, 8.0f); // the quarry walks away at 1.2 per second
        agent.SetDestination(target);
        world.Step(kFrame);
    }
    EXPECT_LT(Flat(At(agent), target), 0.3f);
}

TEST_F(NavigationAgents, ADestinationMovedALittleInSightKeepsThePathAndOtherwiseSearchesAgain) {
    struct Case {
        const char* what;
        Vec3 movedTo;
        bool kept;
    };
    // Walking from (-10, 0, 0) to (4.5, 0, 0), with a thin wall across x = 6.
    const Case cases[] = {
        {"moved 0.8 m, the last leg still straight", {4.5f, 0, 0.8f}, true},
        {"moved 2 m along the way, beyond a tenth of what is left", {2.5f, 0, 0}, false},
        {"moved 1 m, but behind the wall", {7.5f, 0, 0}, false},
    };
    // A small radius keeps the blocked band round the wall narrow, so points 1.5 m to either side
    // of it can be stood on.
    surface->agentRadius = 0.1f;
    GameObject& wall = world.CreateGameObject("Wall");
    wall.GetTransform().SetPosition({6, 1, 0});
    wall.AddComponent<BoxCollider>().size = {0.25f, 2, 5};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NavMeshAgent& agent = Agent("Walker", {-10, 0, 0});
        ASSERT_TRUE(agent.SetDestination({4.5f, 0, 0}));
        // Copied by value, since the path changes under the agent. After a second of walking, a
        // new search would start from a different place, so an unchanged first corner is the mark
        // of a kept path.
        const Vec3 searchedFrom = agent.Path().corners.front();
        for (int frame = 0; frame < 60; ++frame) world.Step(kFrame);
        ASSERT_TRUE(agent.SetDestination(c.movedTo));
        const NavMeshPath& path = agent.Path();
        EXPECT_EQ(path.corners.front() == searchedFrom, c.kept) << "a kept path still starts where it was searched";
        // Kept or searched again, the path must end at the new destination; keeping it means only
        // its last corner moves.
        EXPECT_FLOAT_EQ(path.corners.back().x, c.movedTo.x);
        EXPECT_FLOAT_EQ(path.corners.back().z, c.movedTo.z);
        for (int frame = 0; frame < 60 * 8; ++frame) world.Step(kFrame);
        EXPECT_LT(Flat(At(agent), c.movedTo), 0.05f) << "it reaches the moved destination";
        // The next case puts its walker on the same start, so the old one has to be gone or the
        // two would push each other away.
        world.Destroy(agent.GetGameObject());
        world.Step(kFrame);
    }
}

// The lower number has the right of way; the agent with the higher one gives way.
struct CrossingCase {
    const char* name;
    int eastPriority, westPriority;
};

// Both walk along z = 0 towards each other's start, so any z other than 0 is ground given up to
// the other agent.
TEST_F(NavigationAgents, CrossingAgentsNeverOverlapAndTheLowerNumberKeepsItsWay) {
    const CrossingCase cases[] = {
        {"equal priorities share the yielding", 50, 50},
        {"the eastbound agent has the lower number", 10, 60},
        {"the westbound agent has the lower number", 60, 10},
    };
    for (const CrossingCase& c : cases) {
        SCOPED_TRACE(c.name);
        NavMeshAgent& east = Agent("East", {-6, 0, 0});
        NavMeshAgent& west = Agent("West", {6, 0, 0});
        east.avoidancePriority = c.eastPriority;
        west.avoidancePriority = c.westPriority;
        east.SetDestination({6, 0, 0});
        west.SetDestination({-6, 0, 0});
        // No two points of the 30 x 30 field are more than about 42.4 m apart, so 100 is replaced
        // by the first frame's distance.
        float closest = 100, eastSway = 0, westSway = 0;
        for (int frame = 0; frame < 420; ++frame) {
            world.Step(kFrame);
            closest = std::min(closest, Flat(At(east), At(west)));
            eastSway = std::max(eastSway, std::abs(At(east).z));
            westSway = std::max(westSway, std::abs(At(west).z));
        }
        EXPECT_GE(closest, east.radius + west.radius - 0.02f);
        EXPECT_LT(Flat(At(east), {6, 0, 0}), 0.1f);
        EXPECT_LT(Flat(At(west), {-6, 0, 0}), 0.1f);
        // With radii of 0.5 the centres need about 1 m between them in passing. An agent that
        // yields alone must therefore swing well over 0.5 m aside, while two that share it may
        // each do with less.
        if (c.eastPriority < c.westPriority) {
            EXPECT_LT(eastSway, 0.01f);
            EXPECT_GT(westSway, 0.5f);
        } else if (c.westPriority < c.eastPriority) {
            EXPECT_LT(westSway, 0.01f);
            EXPECT_GT(eastSway, 0.5f);
        } else {
            EXPECT_GT(eastSway, 0.2f);
            EXPECT_GT(westSway, 0.2f);
        }
        world.Destroy(east.GetGameObject());
        world.Destroy(west.GetGameObject());
        world.Step(kFrame);
    }
}

TEST_F(NavigationAgents, AgentsPlacedOnOneSpotAtOnceAllGetRoundTheirSharedCorner) {
    // A wall across the way, with the way round it at its east end: every path
    // turns at the same corner there, which only one agent can stand on at a time.
    GameObject& wall = world.CreateGameObject("Wall");
    wall.GetTransform().SetPosition({-2, 1, 0});
    // The wall runs from x = -10 to 6. Starting at x = 0, the east end is 6 m away and the west
    // end 10 m, so the east is the shorter way for all five.
    wall.AddComponent<BoxCollider>().size = {16, 2, 0.5f};
    const Vec3 goal{0, 0, 6};
    std::vector<NavMeshAgent*> agents;
    for (const char* name : {"A", "B", "C", "D", "E"}) {
        // All five have the same position, so there is no direction between them along which to
        // push them apart.
        NavMeshAgent& agent = Agent(name, {0, 0, -6});
        agent.SetDestination(goal);
        agents.push_back(&agent);
    }
    // Start, at least one turn and goal: fewer corners would mean the paths never bend round the
    // wall.
    ASSERT_GE(agents.front()->Path().corners.size(), 3u);
    for (int frame = 0; frame < 60 * 20; ++frame) world.Step(kFrame);
    for (NavMeshAgent* agent : agents) {
        SCOPED_TRACE(agent->GetGameObject().GetName());
        EXPECT_EQ(agent->SteeringTarget(), agent->Path().corners.back()) << "still short of a corner on its way";
        // Five agents of radius 0.5 crowd round the goal in a few metres.
        EXPECT_LT(Flat(At(*agent), goal), 2.5f);
    }
}

// The walker gets a collider but no Rigidbody, so being an agent must be enough for the trigger to
// notice it. One entry is expected, not one for each frame spent inside.
TEST_F(NavigationAgents, AnAgentIsAMovingBodyForTriggers) {
    struct Counter : Behaviour {
        int enters = 0;
        void OnTriggerEnter(GameObject&) override { ++enters; }
    };
    GameObject& zone = world.CreateGameObject("Zone");
    zone.GetTransform().SetPosition({5, 0, 0});
    // As a trigger the box leaves the grid walkable, so the straight path leads through it.
    zone.AddComponent<BoxCollider>().isTrigger = true;
    auto& counter = zone.AddComponent<Counter>();
    NavMeshAgent& agent = Agent("Walker", {0, 0, 0});
    agent.GetGameObject().AddComponent<CapsuleCollider>();
    agent.SetDestination({10, 0, 0});
    for (int frame = 0; frame < 120; ++frame) world.Step(kFrame);
    EXPECT_EQ(counter.enters, 1);
}

} // namespace
