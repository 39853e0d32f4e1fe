#pragma once
// Navigation of a world: the walkable grid of the enabled NavMeshSurface, its
// obstacles and area volumes, path queries and the agents. Every frame, after the frame
// routines (OnAnimate), it brings moved obstacles into the grid, then walks
// every enabled agent: each asks its path for a velocity, the velocities are
// steered around other agents, the agents move, and overlaps left over are
// pushed apart by priority.
#include "engine/core/WorldSystem.hpp"
#include "engine/navigation/AgentAvoidance.hpp"
#include "engine/navigation/NavMeshGrid.hpp"
#include "engine/navigation/NavMeshPathfinder.hpp"

#include <vector>

namespace Engine {

class Collider;
class NavMeshAgent;
class NavMeshAreaVolume;
class NavMeshObstacle;
class NavMeshSurface;

class NavigationSystem final : public WorldSystem {
public:
    static constexpr float kAvoidanceHorizon = 1.5f; // seconds of looking ahead

    explicit NavigationSystem(World& world);

    // The grid, baked first if the surface asks for it (empty without a surface).
    const NavMeshGrid& Grid();
    NavMeshSurface* Surface() const { return surface_; }

    // Over the cells of the areas in `mask`.
    NavMeshPathStatus PathStatus(const Vec3& from, const Vec3& to, NavAreaMask mask = kAllNavAreas);
    bool CalculatePath(const Vec3& from, const Vec3& to, NavMeshPath& path, NavAreaMask mask = kAllNavAreas);

    void OnAnimate() override;

    // --- kept by the navigation components
    void SetSurface(NavMeshSurface* surface);
    void Bake(NavMeshSurface& surface);
    void AddObstacle(NavMeshObstacle& obstacle);
    void RemoveObstacle(NavMeshObstacle& obstacle);
    void AddAreaVolume(NavMeshAreaVolume& volume);
    void RemoveAreaVolume(NavMeshAreaVolume& volume);
    void AddAgent(NavMeshAgent& agent);
    void RemoveAgent(NavMeshAgent& agent);

private:
    void Stamp(NavMeshObstacle& obstacle);
    void Unstamp(NavMeshObstacle& obstacle);
    void SyncObstacles();
    // Every cell back to area 0, then each volume's cells to its area, in the order they were enabled.
    void TagAreas();
    void WalkAgents(float dt);

    NavMeshSurface* surface_ = nullptr;
    bool bakePending_ = false;
    NavMeshGrid grid_;
    NavMeshPathfinder pathfinder_;
    std::vector<NavMeshObstacle*> obstacles_;
    std::vector<NavMeshAreaVolume*> areaVolumes_;
    std::vector<NavMeshAgent*> agents_;
    std::vector<AvoidanceAgent> avoidance_;
    std::vector<Vec3> push_;
    std::vector<Collider*> colliders_;
};

} // namespace Engine
