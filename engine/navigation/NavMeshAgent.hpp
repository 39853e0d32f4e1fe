#pragma once
// A navigation agent: walks its object along a path over the walkable grid
// towards its destination, once per frame (after the frame routines), turning
// towards where it goes and keeping out of other agents' way (see
// AgentAvoidance). It is a moving body for trigger contacts. It walks only
// cells of the areas in its `areaMask` (see NavMeshAreaVolume): its paths keep
// to them, and neither its steps nor the pushes of other agents take it off them.
//
// SetDestination plans at once unless the agent planned within the last
// kRepathInterval seconds; then the new destination is planned at the end of
// that interval, so that a destination renewed every step stays cheap. A
// destination in the cell planned for keeps the path while the agent still
// sees the corner it walks towards; so does a destination that moved from
// where the path was last searched for by at most kFollowDistance, or
// kFollowShare of the way left when that is more, while the path's last leg
// still runs straight to it (the leg then ends there). The path is also
// planned again when the grid changes (an obstacle came or went).
#include "engine/core/Component.hpp"
#include "engine/navigation/NavMeshPath.hpp"
#include "engine/physics/Collider.hpp"

namespace Engine {

class NavMeshGrid;
class NavigationSystem;
template <class T> class TypeBuilder;

class NavMeshAgent final : public Behaviour, public MovingBody {
public:
    static constexpr float kRepathInterval = 0.2f;
    static constexpr float kFollowDistance = 1.0f; // metres
    static constexpr float kFollowShare = 0.1f;

    float speed = 3.5f;         // top speed, units per second
    float angularSpeed = 120;   // degrees per second
    float acceleration = 8;     // units per second per second
    float stoppingDistance = 0; // stops this far from the end of the path
    float radius = 0.5f;
    float height = 2;
    int avoidancePriority = 50; // 0 keeps its way best, 99 yields most
    bool autoBraking = true;    // slows down towards the end of the path
    bool updateRotation = true;
    bool isStopped = false;     // keeps the path but stands (slowing down)
    std::int32_t areaMask = -1; // bit n: it may walk area n (-1: every area)

    static void Describe(TypeBuilder<NavMeshAgent>& type);

    // Sets where to walk; false when the agent is not on the grid.
    bool SetDestination(const Vec3& target);
    const Vec3& Destination() const { return destination_; }
    // Forgets the path and the destination; the agent slows down to a stand.
    void ResetPath();
    // Computes a path from the agent to `target` without following it.
    bool CalculatePath(const Vec3& target, NavMeshPath& path) const;
    // Only the status of such a path: a lookup, cheap enough to ask for many targets.
    NavMeshPathStatus PathStatusTo(const Vec3& target) const;
    // Puts the agent at `position` at once, keeping its destination.
    void Warp(const Vec3& position);

    static constexpr std::size_t kReservedCorners = 64; // corners a path holds without allocating

    bool HasPath() const { return !path_.corners.empty(); }
    NavMeshPathStatus PathStatus() const { return path_.status; }
    const NavMeshPath& Path() const { return path_; }
    // The corner it walks towards now (its own position without a path).
    Vec3 SteeringTarget() const;
    // Along the rest of the path; 0 without a path.
    float RemainingDistance() const;
    const Vec3& Velocity() const { return velocity_; }
    NavAreaMask Mask() const { return static_cast<NavAreaMask>(areaMask); }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavigationSystem;
    // Plans the path to the destination; unless `afresh`, keeps the path it has when that still serves.
    void Plan(bool afresh = false);
    bool KeepPath(const NavMeshGrid& grid);
    // Plans if due, and returns the velocity its path asks for now.
    Vec3 DesiredVelocity(double now, const NavMeshGrid& grid, float dt);
    // Moves by the (steered) desired velocity, staying on walkable cells.
    void Advance(const Vec3& desired, float dt, const NavMeshGrid& grid);
    bool OnLastCorner() const { return corner_ + 1 >= path_.corners.size(); }
    // Whether the corner walked towards (not the last one) counts as reached.
    bool CornerReached(const Vec3& position, const NavMeshGrid& grid, float dt) const;

    NavigationSystem* system_ = nullptr;
    NavMeshPath path_;
    std::size_t corner_ = 0; // index of the corner walked towards
    Vec3 destination_{0};
    Vec3 plannedDestination_{0};
    Vec3 searchedDestination_{0}; // the destination of the last search
    Vec3 velocity_{0};
    double plannedAt_ = -1e9;
    std::uint32_t plannedVersion_ = 0;
    bool hasDestination_ = false;
    bool planPending_ = false;
};

} // namespace Engine
