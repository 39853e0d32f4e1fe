#pragma once
// How navigation agents keep out of each other's way. Each agent yields to
// the agents whose avoidance priority number is lower than its own, shares
// the yielding with agents of the same number, and ignores those with a
// higher number, which yield to it.
//
// Neighbours are found through a grid of square cells over the agents, filed
// afresh at every call, and each agent steers round its kMostNeighbours
// nearest ones only, searched ring by ring outwards until no nearer one can
// be left: a crowd then costs about the agents times the few near each, not
// every pair. The grid keeps its room, so a steady crowd allocates nothing.
#include "engine/math/MathUtil.hpp"

#include <array>
#include <cstdint>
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

class AgentAvoidance {
public:
    // Beyond these a crowd's further members change an agent's way too little
    // to pay for: it steers round the nearest kMostNeighbours it may meet
    // among the first kMostExamined agents around it, looked at nearest cells
    // first (a tight crowd holds more than that in one cell).
    static constexpr std::size_t kMostNeighbours = 8;
    static constexpr std::size_t kMostExamined = 16;

    // Bends each agent's desired velocity away from meetings predicted within `horizon` seconds.
    void Steer(std::vector<AvoidanceAgent>& agents, float horizon);
    // The displacement (`push`, one per agent) that ends every overlap, shared by priority.
    void Separate(const std::vector<AvoidanceAgent>& agents, std::vector<Vec3>& push);

private:
    // Files every agent in the grid cell of its position; cells are at least `size` wide.
    void File(const std::vector<AvoidanceAgent>& agents, float size);
    void CellOf(const Vec3& position, std::int32_t& x, std::int32_t& z) const;
    // Calls visit(j) for each agent j filed in the cells at `ring` cells' distance
    // around (x, z), row by row, while it returns true.
    template <class Visit> void ForEachInRing(std::int32_t x, std::int32_t z, std::int32_t ring, Visit visit) const;

    float cellSize_ = 1;
    Vec3 origin_{0};
    std::int32_t width_ = 0, depth_ = 0;
    std::vector<std::uint32_t> cellOf_;    // by agent
    std::vector<std::uint32_t> cellStart_; // by cell, then one past the last
    std::vector<std::uint32_t> filed_;     // agents, cell by cell
    std::vector<std::uint32_t> cursor_;    // by cell, while filing
    struct Near {
        float distanceSquared;
        std::uint32_t agent;
        // Nearest first, by number on a tie.
        bool operator<(const Near& other) const;
    };
    // Of the `found` agents met, keeps the kMostNeighbours nearest (in no order) at the front.
    void KeepNearest(std::size_t& found);
    // The farthest of the kMostNeighbours kept.
    const Near& FarthestKept() const;
    // Sorts the first `found` (at most kMostNeighbours) by agent.
    void PutInAgentOrder(std::size_t found);
    // The agents met by one agent's search, at most all it examines.
    std::array<Near, kMostExamined> nearest_{};
};

} // namespace Engine
