#include "engine/core/Component.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/RoutineScheduler.hpp"
#include "engine/core/World.hpp"

namespace Engine {

Component::~Component() {
    // The world stops a component's routines when it destroys it; this only
    // guards routines that would otherwise point back at freed memory.
    while (ownedRoutines_) detail::UnlinkOwner(*ownedRoutines_);
}

Transform& Component::GetTransform() const { return gameObject_->GetTransform(); }

World& Component::GetWorld() const { return gameObject_->GetWorld(); }

const std::string& Component::ObjectName() const { return gameObject_->GetName(); }

bool Component::IsActiveAndEnabled() const {
    return gameObject_ && gameObject_->ActiveInHierarchy() && IsEnabled() && !lifecycle_.destroyed;
}

Routine Component::StartRoutine(Routine routine) {
    GetWorld().Routines().Start(routine, *this);
    return routine;
}

void Component::StopRoutine(Routine& routine) { GetWorld().Routines().Stop(routine); }

void Component::StopAllRoutines() { GetWorld().Routines().StopAllOwnedBy(*this); }

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (gameObject_) gameObject_->GetWorld().RefreshComponent(*this);
}

} // namespace Engine
