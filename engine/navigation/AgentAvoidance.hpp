#pragma once
// How navigation agents keep out of each other's way. Each agent yields to
// the agents whose avoidance priority number is lower than its own, shares
// the yielding with agents of the same number, and ignores those with a
// higher number, which yield to it.
#include "engine/math/MathUtil.hpp"

#include <vector>

namespace Engine {

struct AvoidanceAgent {
    Vec3 position{0};
    Vec3 velocity{0}; // current
    Vec3 desired{0};  // where its path wants it to go; steering changes this
    float radius = 0.5f;
    float maxSpeed = 0;
    int priority = 50;
};

namespace AgentAvoidance {

// Bends each agent's desired velocity away from meetings predicted within `horizon` seconds.
void Steer(std::vector<AvoidanceAgent>& agents, float horizon);
// The displacement (`push`, one per agent) that ends every overlap, shared by priority.
void Separate(const std::vector<AvoidanceAgent>& agents, std::vector<Vec3>& push);

} // namespace AgentAvoidance
} // namespace Engine
