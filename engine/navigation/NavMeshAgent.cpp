#include "engine/navigation/NavMeshAgent.hpp"

#include "engine/core/World.hpp"
#include "engine/navigation/NavigationSystem.hpp"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
constexpr float kArrived = 0.01f;
const float kFacing = std::cos(0.0005f);

float FlatDistance(const Vec3& a, const Vec3& b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }
} // namespace

void NavMeshAgent::OnEnable() {
    // Room for a long walk round the level's obstacles, so that planning allocates nothing.
    path_.corners.reserve(kReservedCorners);
    system_ = &GetWorld().System<NavigationSystem>();
    system_->AddAgent(*this);
    NotifyBodyChanged(*this);
}

void NavMeshAgent::OnDisable() {
    system_->RemoveAgent(*this);
    // Drops the destination as well, so an agent enabled again needs a new SetDestination.
    ResetPath();
    velocity_ = Vec3(0);
    NotifyBodyChanged(*this);
}

bool NavMeshAgent::SetDestination(const Vec3& target) {
    destination_ = target;
    hasDestination_ = true;
    if (!IsActiveAndEnabled()) return false;
    // Planning is limited to once per kRepathInterval. A target set sooner waits for
    // DesiredVelocity, and until then the agent follows its old path; the answer comes from a
    // status query that leaves path_ alone.
    if (GetWorld().GetTime().Now() - plannedAt_ >= kRepathInterval) {
        Plan();
        return path_.status != NavMeshPathStatus::PathInvalid;
    }
    planPending_ = true;
    return PathStatusTo(target) != NavMeshPathStatus::PathInvalid;
}

void NavMeshAgent::ResetPath() {
    path_.Clear();
    corner_ = 0;
    hasDestination_ = false;
    planPending_ = false;
}

bool NavMeshAgent::CalculatePath(const Vec3& target, NavMeshPath& path) const {
    return GetWorld().System<NavigationSystem>().CalculatePath(GetTransform().Position(), target, path, Mask());
}

NavMeshPathStatus NavMeshAgent::PathStatusTo(const Vec3& target) const {
    return GetWorld().System<NavigationSystem>().PathStatus(GetTransform().Position(), target, Mask());
}

void NavMeshAgent::Warp(const Vec3& position) {
    GetTransform().SetPosition(position);
    velocity_ = Vec3(0);
    // Plans afresh without waiting for the interval, because KeepPath might accept the old path if
    // its corner happens to be in sight from the new place.
    if (hasDestination_ && IsActiveAndEnabled()) Plan(true);
}

bool NavMeshAgent::KeepPath(const NavMeshGrid& grid) {
    if (!HasPath() || plannedVersion_ != grid.Version()) return false;
    // Pushed out of sight of the corner it walks towards, it plans afresh.
    const Vec3 position = GetTransform().Position();
    const NavAreaMask mask = Mask();
    if (!grid.LineWalkable(position, path_.corners[corner_], mask)) return false;
    Vec3& last = path_.corners.back();
    const bool endsOnTarget = last.x == plannedDestination_.x && last.z == plannedDestination_.z;
    int x, z, px, pz;
    if (grid.CellAt(destination_, x, z) && grid.CellAt(plannedDestination_, px, pz) && x == px && z == pz) {
        // A path that ends on the target follows it within its cell.
        if (endsOnTarget) last = {destination_.x, last.y, destination_.z};
        return true;
    }
    // Beyond the cell, a complete path that ends on the target follows it a
    // little way, while its last leg still runs straight there: a walk after
    // a moving quarry need not search the grid at every renewal.
    if (!endsOnTarget || path_.status != NavMeshPathStatus::PathComplete) return false;
    const float reach = std::max(kFollowDistance, kFollowShare * RemainingDistance());
    if (FlatDistance(destination_, searchedDestination_) > reach) return false;
    const Vec3& legStart = OnLastCorner() ? position : path_.corners[path_.corners.size() - 2];
    if (!grid.IsWalkableAt(destination_, mask) || !grid.LineWalkable(legStart, destination_, mask)) return false;
    last = {destination_.x, last.y, destination_.z};
    return true;
}

void NavMeshAgent::Plan(bool afresh) {
    NavigationSystem& navigation = GetWorld().System<NavigationSystem>();
    const NavMeshGrid& grid = navigation.Grid();
    // A destination renewed within the cell it was planned for, on an unchanged
    // grid, keeps the path: the search would find the same way again.
    if (afresh || !KeepPath(grid)) {
        navigation.CalculatePath(GetTransform().Position(), destination_, path_, Mask());
        corner_ = path_.corners.size() > 1 ? 1 : 0;
        searchedDestination_ = destination_;
    }
    plannedDestination_ = destination_;
    plannedAt_ = GetWorld().GetTime().Now();
    plannedVersion_ = grid.Version();
    planPending_ = false;
}

Vec3 NavMeshAgent::SteeringTarget() const { return HasPath() ? path_.corners[corner_] : GetTransform().Position(); }

float NavMeshAgent::RemainingDistance() const {
    if (!HasPath()) return 0;
    // The stretch to the current corner is measured flat, the legs after it in full.
    float distance = FlatDistance(GetTransform().Position(), path_.corners[corner_]);
    for (std::size_t i = corner_ + 1; i < path_.corners.size(); ++i)
        distance += glm::distance(path_.corners[i - 1], path_.corners[i]);
    return distance;
}

bool NavMeshAgent::CornerReached(const Vec3& position, const NavMeshGrid& grid, float dt) const {
    const Vec3& corner = path_.corners[corner_];
    // Within this frame's reach.
    if (FlatDistance(position, corner) <= std::max(0.05f, speed * dt * 0.5f)) return true;
    // Or past it, with the next corner in sight: agents crowding one corner
    // can never all stand on it, and would circle it for ever.
    if (corner_ == 0) return false;
    Vec3 leg = corner - path_.corners[corner_ - 1], beyond = position - corner;
    return leg.x * beyond.x + leg.z * beyond.z > 0 && grid.LineWalkable(position, path_.corners[corner_ + 1], Mask());
}

Vec3 NavMeshAgent::DesiredVelocity(double now, const NavMeshGrid& grid, float dt) {
    // A changed grid makes the path stale even when the destination stays the same.
    bool stale = planPending_ || (HasPath() && plannedVersion_ != grid.Version());
    if (hasDestination_ && stale && now - plannedAt_ >= kRepathInterval) Plan();
    if (!HasPath() || isStopped || speed <= 0) return Vec3(0);
    Vec3 position = GetTransform().Position();
    while (!OnLastCorner() && CornerReached(position, grid, dt)) ++corner_;
    Vec3 toCorner = path_.corners[corner_] - position;
    toCorner.y = 0;
    float distance = glm::length(toCorner);
    float wanted = speed;
    if (OnLastCorner()) {
        float left = distance - stoppingDistance;
        if (left <= kArrived) return Vec3(0);
        // The highest speed from which the agent can still brake to a stop in the distance left:
        // with acceleration 8 and 0.25 left, sqrt(2 * 8 * 0.25) = 2. The floor of 0.1 keeps an
        // agent without acceleration from being given a speed of zero here.
        if (autoBraking) wanted = std::min(speed, std::sqrt(2 * std::max(acceleration, 0.1f) * left));
    }
    return distance > 0 ? toCorner / distance * wanted : Vec3(0);
}

void NavMeshAgent::Advance(const Vec3& desired, float dt, const NavMeshGrid& grid) {
    if (grid.Empty()) return;
    velocity_ = MoveTowards(velocity_, Vec3(desired.x, 0, desired.z), std::max(acceleration, 0.0f) * dt);
    float top = std::max(speed, 0.0f);
    float length = glm::length(velocity_);
    if (length > top) velocity_ = length > 0 ? velocity_ * (top / length) : Vec3(0);
    Vec3 step = velocity_ * dt;
    if (HasPath() && OnLastCorner() && !isStopped) {
        // Never past the end of the path.
        float left = FlatDistance(GetTransform().Position(), path_.corners[corner_]);
        float stepLength = glm::length(step);
        if (stepLength > left && stepLength > 0) step *= left / stepLength;
    }
    Transform& transform = GetTransform();
    Vec3 from = transform.Position();
    Vec3 to = from + step;
    const NavAreaMask mask = Mask();
    if (grid.IsWalkableAt(from, mask) && !grid.IsWalkableAt(to, mask)) {
        // Slide along the blocked cells (or the edge of its areas) rather than stop dead.
        Vec3 alongX{to.x, from.y, from.z}, alongZ{from.x, from.y, to.z};
        to = grid.IsWalkableAt(alongX, mask) ? alongX : grid.IsWalkableAt(alongZ, mask) ? alongZ : from;
    }
    to.y = grid.GroundHeight();
    transform.SetPosition(to);
    velocity_ = (to - from) / dt;
    velocity_.y = 0;

    if (updateRotation && glm::length(velocity_) > 0.05f) {
        Vec3 heading = Normalized(velocity_);
        Vec3 forward = transform.Forward();
        forward.y = 0;
        forward = Normalized(forward);
        // Facing its way already (to a few hundredths of a degree): nothing to turn.
        if (glm::dot(forward, heading) < kFacing)
            transform.SetForward(RotateTowards(forward, heading, glm::radians(angularSpeed) * dt, 0));
    }
}

} // namespace Engine
