// The avoidance's neighbour grid must find every agent that matters wherever
// the cells fall (across cell edges, at negative coordinates, far apart but
// closing fast) and leave the rest of a crowd to the nearest few.
#include "engine/navigation/AgentAvoidance.hpp"

#include <gtest/gtest.h>

#include <vector>

using namespace Engine;

namespace {

AvoidanceAgent Standing(Vec3 position, int priority = 50) {
    AvoidanceAgent agent;
    agent.position = position;
    agent.maxSpeed = 3.5f;
    agent.priority = priority;
    return agent;
}

AvoidanceAgent Walking(Vec3 position, Vec3 velocity) {
    AvoidanceAgent agent = Standing(position);
    agent.velocity = velocity;
    agent.desired = velocity;
    return agent;
}

TEST(AgentAvoidance, SeparatesOverlapsWhereverTheyLieSharedByPriority) {
    struct Case {
        const char* what;
        Vec3 a, b;
        int priorityA, priorityB;
        float pushA, pushB; // along x, out of the 0.2 m overlap
    };
    const Case cases[] = {
        {"equal priorities share it", {0.4f, 0, 0}, {1.2f, 0, 0}, 50, 50, -0.1f, 0.1f},
        {"across a cell edge at the origin", {-0.4f, 0, 3}, {0.4f, 0, 3}, 50, 50, -0.1f, 0.1f},
        {"at negative coordinates", {-100.4f, 0, -50}, {-99.6f, 0, -50}, 50, 50, -0.1f, 0.1f},
        {"the lower number keeps its place", {5, 0, 5}, {5.8f, 0, 5}, 10, 50, 0, 0.2f},
    };
    AgentAvoidance avoidance;
    for (const Case& c : cases) {
        // A bystander far off must not change anything.
        std::vector<AvoidanceAgent> agents{Standing(c.a, c.priorityA), Standing({40, 0, 40}),
                                           Standing(c.b, c.priorityB)};
        std::vector<Vec3> push;
        avoidance.Separate(agents, push);
        ASSERT_EQ(push.size(), 3u) << c.what;
        EXPECT_NEAR(push[0].x, c.pushA, 1e-4f) << c.what;
        EXPECT_NEAR(push[2].x, c.pushB, 1e-4f) << c.what;
        EXPECT_EQ(push[1], Vec3(0)) << c.what;
    }
}

TEST(AgentAvoidance, AgentsClosingFastSteerApartWhileStillFar) {
    // Nine metres apart, meeting head-on within the horizon: each bends to its right.
    std::vector<AvoidanceAgent> agents{Walking({-4.5f, 0, 0}, {3.5f, 0, 0}), Walking({4.5f, 0, 0}, {-3.5f, 0, 0})};
    AgentAvoidance avoidance;
    avoidance.Steer(agents, 1.5f);
    EXPECT_LT(agents[0].desired.z, -0.1f);
    EXPECT_GT(agents[1].desired.z, 0.1f);
}

TEST(AgentAvoidance, InACrowdOnlyTheNearestFewSteerAnAgent) {
    // A walker heading into a ring of standing agents: those beyond the
    // nearest few change nothing, so the crowd's cost stays bounded.
    std::vector<AvoidanceAgent> crowd{Walking({0, 0, 0}, {2, 0, 0})};
    for (int i = 0; i < 30; ++i)
        crowd.push_back(Standing({0.9f + 0.12f * static_cast<float>(i), 0, i % 2 ? 0.3f : -0.35f}));
    std::vector<AvoidanceAgent> nearest(crowd.begin(), crowd.begin() + 1 + AgentAvoidance::kMostNeighbours);
    AgentAvoidance avoidance;
    avoidance.Steer(crowd, 1.5f);
    avoidance.Steer(nearest, 1.5f);
    EXPECT_NE(crowd[0].desired, Vec3(2, 0, 0)) << "the walker must steer round the crowd";
    EXPECT_EQ(crowd[0].desired, nearest[0].desired);
}

TEST(AgentAvoidance, TheNearestFewSteerAnAgentWhateverOrderTheyComeIn) {
    // More agents than are kept, all examined, the nearest numbered last: the
    // walker steers as it would with only the nearest ones around.
    std::vector<AvoidanceAgent> crowd{Walking({0, 0, 0}, {2, 0, 0})};
    const int around = static_cast<int>(AgentAvoidance::kMostExamined) - 2;
    for (int i = around; i > 0; --i)
        crowd.push_back(Standing({0.8f + 0.1f * static_cast<float>(i), 0, i % 2 ? 0.3f : -0.3f}));
    std::vector<AvoidanceAgent> nearest{crowd.front()};
    nearest.insert(nearest.end(), crowd.end() - static_cast<std::ptrdiff_t>(AgentAvoidance::kMostNeighbours),
                   crowd.end());
    AgentAvoidance avoidance;
    avoidance.Steer(crowd, 1.5f);
    avoidance.Steer(nearest, 1.5f);
    EXPECT_NE(crowd[0].desired, Vec3(2, 0, 0)) << "the walker must steer round the crowd";
    EXPECT_EQ(crowd[0].desired, nearest[0].desired);
}

} // namespace
