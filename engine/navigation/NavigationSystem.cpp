/*
 * Keeps one walkable grid in step with the enabled surface, its obstacles and its area volumes,
 * and moves the agents over it. Enabling a surface only marks a bake as pending; the first call of
 * Grid() carries it out, be it from a path query or from the frame update. A bake resets the grid,
 * blocks the static colliders, tags the areas and stamps the obstacles, in that order. Obstacles,
 * volumes and agents are held as plain pointers, so each has to be removed before it is destroyed.
 */
#include "engine/navigation/NavigationSystem.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/navigation/NavMeshAgent.hpp"
#include "engine/navigation/NavMeshAreaVolume.hpp"
#include "engine/navigation/NavMeshObstacle.hpp"
#include "engine/navigation/NavMeshSurface.hpp"
#include "engine/physics/PhysicsWorld.hpp"

#include <algorithm>
#include <cmath>

namespace Engine {

NavigationSystem::NavigationSystem(World& world) : WorldSystem(world) {
    // Room for a level's agents at its busiest, so that one more walking than ever allocates nothing.
    constexpr std::size_t kAgentsKept = 256;
    agents_.reserve(kAgentsKept);
    avoidance_.reserve(kAgentsKept);
    push_.reserve(kAgentsKept);
}

const NavMeshGrid& NavigationSystem::Grid() {
    if (bakePending_ && surface_) Bake(*surface_);
    return grid_;
}

NavMeshPathStatus NavigationSystem::PathStatus(const Vec3& from, const Vec3& to, NavAreaMask mask) {
    // Grid() runs a pending bake but does not sync obstacles: a query sees them where the last
    // stamp put them, not where they moved since.
    return pathfinder_.Status(Grid(), from, to, mask);
}

bool NavigationSystem::CalculatePath(const Vec3& from, const Vec3& to, NavMeshPath& path, NavAreaMask mask) {
    return pathfinder_.FindPath(Grid(), from, to, path, mask);
}

void NavigationSystem::SetSurface(NavMeshSurface* surface) {
    surface_ = surface;
    bakePending_ = surface != nullptr;
    if (!surface) {
        grid_.Reset({});
        // The reset grid holds no stamps, so the flags are cleared without Unstamp, which would
        // take cells off a grid that never counted them.
        for (NavMeshObstacle* obstacle : obstacles_) obstacle->blocking_ = false;
    }
}

void NavigationSystem::Bake(NavMeshSurface& surface) {
    // Also makes a directly baked surface the current one and cancels a pending bake, so the work
    // is not done twice.
    surface_ = &surface;
    bakePending_ = false;
    const float cs = surface.cellSize > 0 ? surface.cellSize : 0.25f;
    Vec3 middle = surface.GetTransform().Position() + surface.center;
    NavMeshGridSettings settings;
    // Rounded up so that the cells cover the whole size: 10 units at 0.3 give 34 cells, 10.2 units
    // wide. A size of zero still gets one cell.
    settings.width = std::max(1, static_cast<int>(std::ceil(surface.size.x / cs)));
    settings.depth = std::max(1, static_cast<int>(std::ceil(surface.size.y / cs)));
    settings.cellSize = cs;
    // The low corner, taken from the rounded cell counts so that the grid stays centred: 600 cells
    // of 0.25 put it 75 units before the middle.
    settings.origin = middle - Vec3(static_cast<float>(settings.width) * cs * 0.5f, 0,
                                    static_cast<float>(settings.depth) * cs * 0.5f);
    settings.agentRadius = surface.agentRadius;
    settings.agentHeight = surface.agentHeight;
    settings.stepHeight = surface.stepHeight;
    grid_.Reset(settings);

    if (PhysicsWorld* physics = GetWorld().FindSystem<PhysicsWorld>()) {
        physics->AllColliders(colliders_);
        for (Collider* collider : colliders_) {
            GameObject& object = collider->GetGameObject();
            bool inMask = Layers::InMask(static_cast<std::uint32_t>(surface.layerMask), object.GetLayer());
            if (collider->isTrigger || collider->AttachedToMovingBody() || !inMask) continue;
            // Baked in as static, its cells would stay blocked after the obstacle moved or was
            // disabled.
            if (object.GetComponent<NavMeshObstacle>()) continue; // the obstacle blocks while it is enabled
            grid_.BlockStatic(collider->Shape());
        }
    }
    grid_.FinishStatic();
    TagAreas();
    for (NavMeshObstacle* obstacle : obstacles_) {
        // cells_ was computed for the grid before the reset, so it is dropped here and Stamp works
        // it out anew.
        obstacle->blocking_ = false;
        Stamp(*obstacle);
    }
}

// ---------------------------------------------------------------- obstacles

void NavigationSystem::Stamp(NavMeshObstacle& obstacle) {
    // blocking_ stays false here, so SyncObstacles tries this obstacle again on each frame.
    if (grid_.Empty()) return;
    grid_.Footprint(obstacle.WorldShapeNow(), obstacle.cells_);
    // Unstamp hands the same cells_ back with -1, so the list must not change while blocking_ is
    // true.
    grid_.ChangeObstacle(obstacle.cells_, +1);
    obstacle.stamped_ = obstacle.CurrentPlacement();
    obstacle.blocking_ = true;
}

void NavigationSystem::Unstamp(NavMeshObstacle& obstacle) {
    if (!obstacle.blocking_) return;
    grid_.ChangeObstacle(obstacle.cells_, -1);
    obstacle.blocking_ = false;
}

void NavigationSystem::AddObstacle(NavMeshObstacle& obstacle) {
    if (std::find(obstacles_.begin(), obstacles_.end(), &obstacle) != obstacles_.end()) return;
    obstacles_.push_back(&obstacle);
    // With a bake pending, Bake will stamp every listed obstacle itself.
    if (!bakePending_) Stamp(obstacle);
}

void NavigationSystem::RemoveObstacle(NavMeshObstacle& obstacle) {
    Unstamp(obstacle);
    obstacles_.erase(std::remove(obstacles_.begin(), obstacles_.end(), &obstacle), obstacles_.end());
}

void NavigationSystem::SyncObstacles() {
    // Called for its pending bake, so that the stamps below go into the new grid.
    Grid();
    for (NavMeshObstacle* obstacle : obstacles_) {
        // An obstacle that has not moved costs one comparison; one that is not blocking yet is
        // stamped even if it stands still.
        if (obstacle->blocking_ && obstacle->CurrentPlacement() == obstacle->stamped_) continue;
        Unstamp(*obstacle);
        Stamp(*obstacle);
    }
}

// ---------------------------------------------------------------- areas

void NavigationSystem::TagAreas() {
    if (grid_.Empty()) return;
    grid_.ClearAreas();
    for (NavMeshAreaVolume* volume : areaVolumes_) grid_.TagArea(volume->Min(), volume->Max(), volume->area);
}

void NavigationSystem::AddAreaVolume(NavMeshAreaVolume& volume) {
    if (std::find(areaVolumes_.begin(), areaVolumes_.end(), &volume) != areaVolumes_.end()) return;
    areaVolumes_.push_back(&volume);
    if (!bakePending_) TagAreas();
}

void NavigationSystem::RemoveAreaVolume(NavMeshAreaVolume& volume) {
    areaVolumes_.erase(std::remove(areaVolumes_.begin(), areaVolumes_.end(), &volume), areaVolumes_.end());
    // All areas are tagged again, since the cells of the removed volume may also lie in another
    // one.
    if (!bakePending_) TagAreas();
}

// ---------------------------------------------------------------- agents

void NavigationSystem::AddAgent(NavMeshAgent& agent) {
    if (std::find(agents_.begin(), agents_.end(), &agent) == agents_.end()) agents_.push_back(&agent);
}

void NavigationSystem::RemoveAgent(NavMeshAgent& agent) {
    agents_.erase(std::remove(agents_.begin(), agents_.end(), &agent), agents_.end());
}

void NavigationSystem::OnAnimate() {
    SyncObstacles();
    WalkAgents(GetWorld().GetTime().FrameDeltaTime());
}

void NavigationSystem::WalkAgents(float dt) {
    if (dt <= 0 || agents_.empty()) return;
    const double now = GetWorld().GetTime().Now();
    avoidance_.resize(agents_.size());
    for (std::size_t i = 0; i < agents_.size(); ++i) {
        NavMeshAgent& agent = *agents_[i];
        // Every wanted velocity is gathered before any agent moves, so all are based on the same
        // moment. Entry i belongs to agents_[i] until the end of the walk, so the agent list must
        // not change meanwhile.
        avoidance_[i] = {agent.GetTransform().Position(),       agent.velocity_,
                         agent.DesiredVelocity(now, grid_, dt), agent.radius,
                         std::max(agent.speed, 0.0f),           agent.avoidancePriority};
    }
    avoider_.Steer(avoidance_, kAvoidanceHorizon);
    for (std::size_t i = 0; i < agents_.size(); ++i) {
        agents_[i]->Advance(avoidance_[i].desired, dt, grid_);
        // Separate has to work on the places reached after the move, not on those gathered above.
        avoidance_[i].position = agents_[i]->GetTransform().Position();
    }
    avoider_.Separate(avoidance_, push_);
    for (std::size_t i = 0; i < agents_.size(); ++i) {
        if (push_[i] == Vec3(0)) continue;
        Vec3 from = avoidance_[i].position;
        Vec3 to = from + push_[i];
        // Pushed only onto walkable cells of its areas, unless it already stands off them.
        const NavAreaMask mask = agents_[i]->Mask();
        // A push that would end on a blocked cell is dropped whole, not shortened. An agent
        // already off its cells is pushed regardless, or it could be held in an overlap.
        if (grid_.IsWalkableAt(to, mask) || !grid_.IsWalkableAt(from, mask)) agents_[i]->GetTransform().SetPosition(to);
    }
}

} // namespace Engine
