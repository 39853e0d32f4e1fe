#include "engine/navigation/AgentAvoidance.hpp"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
constexpr float kMargin = 0.1f; // keeps passing agents from brushing
constexpr float kGain = 2.0f;
// Steering's cells: at least this wide, and wide enough that the farthest
// meeting lies within this many rings (empty cells cost too).
constexpr float kSteerCell = 3.0f;
constexpr float kMostRings = 3;
constexpr float kSmallestCell = 1.0f;
constexpr double kCellsPerAgent = 4; // agents spread wider get wider cells
constexpr std::size_t kAgentRoom = 256;

Vec3 Flat(const Vec3& v) { return {v.x, 0, v.z}; }

float FlatLengthSquared(const Vec3& v) { return v.x * v.x + v.z * v.z; }

// How much of a meeting between `self` and `other` falls to `self`.
float YieldShare(const AvoidanceAgent& self, const AvoidanceAgent& other) {
    if (other.priority < self.priority) return 1;
    if (other.priority == self.priority) return 0.5f;
    return 0;
}

float LargestRadius(const std::vector<AvoidanceAgent>& agents) {
    float largest = 0;
    for (const AvoidanceAgent& agent : agents) largest = std::max(largest, agent.radius);
    return largest;
}
} // namespace

void AgentAvoidance::File(const std::vector<AvoidanceAgent>& agents, float size) {
    Vec3 low(INFINITY), high(-INFINITY);
    for (const AvoidanceAgent& agent : agents) {
        low = glm::min(low, agent.position);
        high = glm::max(high, agent.position);
    }
    cellSize_ = std::max(size, kSmallestCell);
    auto cells = [&](float from, float to) { return std::floor(static_cast<double>(to - from) / cellSize_) + 1; };
    // Filing costs the cells as well as the agents: a few cells per agent at most.
    const double mostCells = kCellsPerAgent * static_cast<double>(agents.size()) + 16;
    while (cells(low.x, high.x) * cells(low.z, high.z) > mostCells) cellSize_ *= 1.5f;
    origin_ = low;
    width_ = static_cast<std::int32_t>(cells(low.x, high.x));
    depth_ = static_cast<std::int32_t>(cells(low.z, high.z));
    const auto total = static_cast<std::size_t>(width_) * static_cast<std::size_t>(depth_);
    // Room for a crowd of kAgentRoom at least and the most cells it may take,
    // however it spreads, so that agents joining do not grow the lists.
    const std::size_t room = std::max(agents.size(), kAgentRoom);
    cellStart_.reserve(static_cast<std::size_t>(kCellsPerAgent * static_cast<double>(room)) + 18);
    cursor_.reserve(cellStart_.capacity());
    cellOf_.reserve(room);
    filed_.reserve(room);
    cellOf_.resize(agents.size());
    cellStart_.assign(total + 1, 0);
    for (std::size_t i = 0; i < agents.size(); ++i) {
        std::int32_t x, z;
        CellOf(agents[i].position, x, z);
        cellOf_[i] = static_cast<std::uint32_t>(z * width_ + x);
        ++cellStart_[cellOf_[i] + 1];
    }
    for (std::size_t c = 1; c <= total; ++c) cellStart_[c] += cellStart_[c - 1];
    // Counting sort into the cells, keeping the agents' order within each.
    cursor_.assign(cellStart_.begin(), cellStart_.end() - 1);
    filed_.resize(agents.size());
    for (std::size_t i = 0; i < agents.size(); ++i) filed_[cursor_[cellOf_[i]]++] = static_cast<std::uint32_t>(i);
}

void AgentAvoidance::CellOf(const Vec3& position, std::int32_t& x, std::int32_t& z) const {
    x = std::clamp(static_cast<std::int32_t>((position.x - origin_.x) / cellSize_), 0, width_ - 1);
    z = std::clamp(static_cast<std::int32_t>((position.z - origin_.z) / cellSize_), 0, depth_ - 1);
}

template <class Visit>
void AgentAvoidance::ForEachInRing(std::int32_t x, std::int32_t z, std::int32_t ring, Visit visit) const {
    // Cells x0..x1 of a row lie side by side, and so do their agents.
    auto row = [&](std::int32_t rowZ, std::int32_t x0, std::int32_t x1) {
        x0 = std::max(x0, 0);
        x1 = std::min(x1, width_ - 1);
        if (rowZ < 0 || rowZ >= depth_ || x0 > x1) return;
        const std::uint32_t end = cellStart_[static_cast<std::size_t>(rowZ * width_ + x1 + 1)];
        for (std::uint32_t k = cellStart_[static_cast<std::size_t>(rowZ * width_ + x0)]; k < end; ++k)
            if (!visit(filed_[k])) return;
    };
    if (ring == 0) return row(z, x, x);
    row(z - ring, x - ring, x + ring);
    row(z + ring, x - ring, x + ring);
    for (std::int32_t side = z - ring + 1; side < z + ring; ++side) {
        row(side, x - ring, x - ring);
        row(side, x + ring, x + ring);
    }
}

// The choices below are made by counting, not by branching: the agents
// around each one change from frame to frame, and branches on them would
// mostly be guessed wrong.
bool AgentAvoidance::Near::operator<(const Near& other) const {
    return (distanceSquared < other.distanceSquared) |
           ((distanceSquared == other.distanceSquared) & (agent < other.agent));
}

void AgentAvoidance::KeepNearest(std::size_t& found) {
    if (found <= kMostNeighbours) return;
    std::array<Near, kMostExamined> kept;
    std::size_t count = 0;
    for (std::size_t k = 0; k < found; ++k) {
        std::size_t nearer = 0;
        for (std::size_t m = 0; m < found; ++m) nearer += nearest_[m] < nearest_[k];
        kept[count] = nearest_[k];
        count += nearer < kMostNeighbours;
    }
    std::copy(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(kMostNeighbours), nearest_.begin());
    found = kMostNeighbours;
}

const AgentAvoidance::Near& AgentAvoidance::FarthestKept() const {
    return *std::max_element(nearest_.begin(), nearest_.begin() + static_cast<std::ptrdiff_t>(kMostNeighbours));
}

void AgentAvoidance::PutInAgentOrder(std::size_t found) {
    std::array<Near, kMostNeighbours> ordered;
    for (std::size_t k = 0; k < found; ++k) {
        std::size_t before = 0;
        for (std::size_t m = 0; m < found; ++m) before += nearest_[m].agent < nearest_[k].agent;
        ordered[before] = nearest_[k];
    }
    std::copy(ordered.begin(), ordered.begin() + static_cast<std::ptrdiff_t>(found), nearest_.begin());
}

void AgentAvoidance::Steer(std::vector<AvoidanceAgent>& agents, float horizon) {
    if (agents.empty()) return;
    float fastest = 0;
    for (const AvoidanceAgent& agent : agents)
        fastest = std::max(fastest, std::sqrt(FlatLengthSquared(agent.velocity)));
    const float largest = LargestRadius(agents);
    float quickest = 0;
    for (const AvoidanceAgent& agent : agents)
        quickest = std::max(quickest, std::sqrt(FlatLengthSquared(agent.desired)));
    // Cells a third of the farthest look: a few rings of them hold every agent within reach.
    File(agents, std::max(kSteerCell, (2 * largest + kMargin + (quickest + fastest) * horizon) / kMostRings));
    for (std::size_t i = 0; i < agents.size(); ++i) {
        AvoidanceAgent& self = agents[i];
        Vec3 desired = Flat(self.desired);
        float speed = glm::length(desired);
        if (speed < 1e-4f) continue;
        // The nearest agents it may meet within the horizon, nearest first (by number on a tie).
        const float farthest = self.radius + largest + kMargin + (speed + fastest) * horizon;
        std::size_t examined = 0, found = 0;
        auto consider = [&](std::uint32_t j) {
            if (examined == kMostExamined) return false;
            if (j == i) return true;
            ++examined;
            const AvoidanceAgent& other = agents[j];
            const float distanceSquared = FlatLengthSquared(other.position - self.position);
            const float meets =
                self.radius + other.radius + kMargin + glm::length(desired - Flat(other.velocity)) * horizon;
            // Filed in any case, counted only when it may be met (and this one yields to it).
            nearest_[found] = {distanceSquared, j};
            found += (other.priority <= self.priority) & (distanceSquared <= farthest * farthest) &
                     (distanceSquared <= meets * meets);
            return true;
        };
        std::int32_t x, z;
        CellOf(self.position, x, z);
        // A cell `ring` rings out lies at least (ring - 1) cells away.
        const auto rings = static_cast<std::int32_t>(farthest / cellSize_) + 1;
        for (std::int32_t ring = 0; ring <= rings; ++ring) {
            ForEachInRing(x, z, ring, consider);
            if (examined == kMostExamined) break;
            // Kept: the nearest kMostNeighbours so far. Once the farthest of
            // them is nearer than the next ring, no ring further out can hold a nearer one.
            if (found < kMostNeighbours) continue;
            KeepNearest(found);
            const float beyond = static_cast<float>(ring) * cellSize_;
            if (FarthestKept().distanceSquared < beyond * beyond) break;
        }
        KeepNearest(found);
        // Added in the agents' order, so that the sum does not hang on the grid's.
        PutInAgentOrder(found);
        Vec3 avoid{0};
        for (std::size_t k = 0; k < found; ++k) {
            const Near& near = nearest_[k];
            const AvoidanceAgent& other = agents[near.agent];
            Vec3 offset = Flat(other.position - self.position);
            float reach = self.radius + other.radius + kMargin;
            Vec3 relative = desired - Flat(other.velocity);
            float relativeSpeed = glm::length(relative);
            // The moment of closest approach if both keep going, and how close that is.
            float t = relativeSpeed > 1e-4f
                          ? std::clamp(glm::dot(offset, relative) / (relativeSpeed * relativeSpeed), 0.0f, horizon)
                          : 0.0f;
            Vec3 gap = offset - relative * t;
            float separation = glm::length(gap);
            // Head-on, step to the right of the meeting; both sides doing so pass each other.
            Vec3 away = separation > 1e-3f ? -gap / separation : Normalized(Vec3(relative.z, 0, -relative.x));
            float urgency = (reach - separation) / reach * (1 - t / (horizon + 1e-4f));
            Vec3 turn = away * (self.maxSpeed * urgency * YieldShare(self, other) * kGain);
            // Only a meeting closer than touching turns it.
            const bool touches = separation < reach;
            avoid.x = touches ? avoid.x + turn.x : avoid.x;
            avoid.z = touches ? avoid.z + turn.z : avoid.z;
        }
        Vec3 steered = desired + avoid;
        float length = glm::length(steered);
        if (length > self.maxSpeed && length > 0) steered *= self.maxSpeed / length;
        self.desired = steered;
    }
}

void AgentAvoidance::Separate(const std::vector<AvoidanceAgent>& agents, std::vector<Vec3>& push) {
    push.assign(agents.size(), Vec3(0));
    if (agents.empty()) return;
    const float largest = LargestRadius(agents);
    // Overlapping agents lie in the same cell or next to it.
    File(agents, 2 * largest);
    for (std::size_t i = 0; i < agents.size(); ++i) {
        const AvoidanceAgent& a = agents[i];
        std::int32_t x, z;
        CellOf(a.position, x, z);
        for (std::int32_t ring = 0; ring <= 1; ++ring)
            ForEachInRing(x, z, ring, [&](std::uint32_t j) {
                if (j <= i) return true; // each pair once
                const AvoidanceAgent& b = agents[j];
                Vec3 offset = Flat(b.position - a.position);
                const float touching = a.radius + b.radius;
                if (FlatLengthSquared(offset) >= touching * touching) return true;
                float distance = glm::length(offset);
                float overlap = touching - distance;
                if (overlap <= 0) return true;
                Vec3 normal = distance > 1e-4f ? offset / distance : Vec3(1, 0, 0);
                float shareA = YieldShare(a, b), shareB = YieldShare(b, a);
                push[i] -= normal * (overlap * shareA);
                push[j] += normal * (overlap * shareB);
                return true;
            });
    }
}

} // namespace Engine
