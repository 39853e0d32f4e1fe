/*
 * Keeps agents apart in the ground plane in two independent ways: Steer bends desired velocities
 * before agents meet, and Separate works out pushes for those already overlapping. Both divide the
 * work between two agents by YieldShare, whose two shares add up to 1. Heights are ignored
 * throughout.
 */
#include "engine/navigation/AgentAvoidance.hpp"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
constexpr float kMargin = 0.1f; // keeps passing agents from brushing
constexpr float kGain = 2.0f;

Vec3 Flat(const Vec3& v) { return {v.x, 0, v.z}; }

// How much of a meeting between `self` and `other` falls to `self`.
float YieldShare(const AvoidanceAgent& self, const AvoidanceAgent& other) {
    if (other.priority < self.priority) return 1;
    if (other.priority == self.priority) return 0.5f;
    return 0;
}
} // namespace

void AgentAvoidance::Steer(std::vector<AvoidanceAgent>& agents, float horizon) {
    // Others are read only by position, velocity, radius and priority, so rewriting `desired` in
    // place does not make the result depend on the agents' order.
    for (std::size_t i = 0; i < agents.size(); ++i) {
        AvoidanceAgent& self = agents[i];
        Vec3 desired = Flat(self.desired);
        float speed = glm::length(desired);
        // An agent that does not want to move is not steered aside, though others still steer
        // round it.
        if (speed < 1e-4f) continue;
        Vec3 avoid{0};
        for (std::size_t j = 0; j < agents.size(); ++j) {
            if (i == j) continue;
            const AvoidanceAgent& other = agents[j];
            float share = YieldShare(self, other);
            if (share == 0) continue;
            Vec3 offset = Flat(other.position - self.position);
            float reach = self.radius + other.radius + kMargin;
            Vec3 relative = desired - Flat(other.velocity);
            float relativeSpeed = glm::length(relative);
            // The gap can shrink by at most relativeSpeed * horizon, so a pair farther apart than
            // this cannot meet in time.
            if (glm::length(offset) > reach + relativeSpeed * horizon) continue;
            // The moment of closest approach if both keep going, and how close that is.
            float t = relativeSpeed > 1e-4f
                          ? std::clamp(glm::dot(offset, relative) / (relativeSpeed * relativeSpeed), 0.0f, horizon)
                          : 0.0f;
            Vec3 gap = offset - relative * t;
            float separation = glm::length(gap);
            if (separation >= reach) continue;
            // Head-on, step to the right of the meeting; both sides doing so pass each other.
            Vec3 away = separation > 1e-3f ? -gap / separation : Normalized(Vec3(relative.z, 0, -relative.x));
            // Grows with the predicted overlap and fades with the time left. Head-on, with t = 1,
            // horizon 2 and separation 0, it is about 0.5; at maxSpeed 2 and share 0.5 that adds a
            // sideways velocity of about 2 * 0.5 * 0.5 * 2 = 1.
            float urgency = (reach - separation) / reach * (1 - t / (horizon + 1e-4f));
            avoid += away * (self.maxSpeed * urgency * share * kGain);
        }
        Vec3 steered = desired + avoid;
        float length = glm::length(steered);
        if (length > self.maxSpeed && length > 0) steered *= self.maxSpeed / length;
        self.desired = steered;
    }
}

void AgentAvoidance::Separate(const std::vector<AvoidanceAgent>& agents, std::vector<Vec3>& push) {
    push.assign(agents.size(), Vec3(0));
    for (std::size_t i = 0; i < agents.size(); ++i)
        for (std::size_t j = i + 1; j < agents.size(); ++j) {
            const AvoidanceAgent& a = agents[i];
            const AvoidanceAgent& b = agents[j];
            Vec3 offset = Flat(b.position - a.position);
            float distance = glm::length(offset);
            float overlap = a.radius + b.radius - distance;
            if (overlap <= 0) continue;
            // Agents on the same spot have no direction between them, so they part along x.
            Vec3 normal = distance > 1e-4f ? offset / distance : Vec3(1, 0, 0);
            float shareA = YieldShare(a, b), shareB = YieldShare(b, a);
            // Radii of 0.5 at distance 0.8 overlap by 0.2: equal priorities move 0.1 each, while
            // 50 against 40 moves the 50 by all 0.2.
            push[i] -= normal * (overlap * shareA);
            push[j] += normal * (overlap * shareB);
        }
}

} // namespace Engine
