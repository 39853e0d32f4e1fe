/*
 * Turns one object's rotation part or all of the way towards another object, and can undo that
 * turn. While enabled, the constraint is listed with the world's AnimationSystem. Apply keeps the
 * incoming local rotation in pose_ and its own result in written_; PutBackPose uses both to
 * restore the object when the constraint is disabled or given another object.
 */
#include "engine/animation/MultiAimConstraint.hpp"

#include "engine/animation/AnimationSystem.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/scene/TypeBuilder.hpp"

#include <glm/gtx/quaternion.hpp>

namespace Engine {

void MultiAimConstraint::Describe(TypeBuilder<MultiAimConstraint>& type) {
    type.Field("weight", &MultiAimConstraint::weight_)
        .Field("constrainedObject", &MultiAimConstraint::constrainedObject_)
        .Field("sourceObject", &MultiAimConstraint::sourceObject_)
        .Operation("SetWeight", &MultiAimConstraint::SetWeight);
}

void MultiAimConstraint::Awake() { SetWeight(weight_); } // data may hold any weight

void MultiAimConstraint::SetConstrainedObject(GameObject* object) {
    if (object == constrainedObject_.Get()) return;
    // Must run before the reference changes, or the old object would keep its aimed rotation.
    PutBackPose();
    constrainedObject_ = object;
    hasWritten_ = false;
}

void MultiAimConstraint::OnEnable() { GetWorld().System<AnimationSystem>().Add(*this); }

void MultiAimConstraint::OnDisable() {
    if (AnimationSystem* system = GetWorld().FindSystem<AnimationSystem>()) system->Remove(*this);
    PutBackPose();
}

// Leaves the constrained object as it would be without the constraint.
void MultiAimConstraint::PutBackPose() {
    GameObject* constrained = constrainedObject_.Get();
    // A rotation that differs from written_ was set by someone else since, so it is left alone.
    if (hasWritten_ && constrained && constrained->GetTransform().LocalRotation() == written_)
        constrained->GetTransform().SetLocalRotation(pose_);
    hasWritten_ = false;
}

void MultiAimConstraint::Apply() {
    GameObject* constrained = constrainedObject_.Get();
    if (!constrained) return;
    Transform& transform = constrained->GetTransform();
    // Someone else (a clip, the game) wrote the rotation since our last turn: that is the new pose.
    if (!hasWritten_ || transform.LocalRotation() != written_) pose_ = transform.LocalRotation();

    Quat parent = transform.Parent() ? transform.Parent()->Rotation() : kIdentityRotation;
    Quat posed = parent * pose_;
    Quat turned = posed;
    GameObject* source = sourceObject_.Get();
    if (source && weight_ > 0) {
        Vec3 to = Normalized(source->GetTransform().Position() - transform.Position());
        if (to != Vectors::Zero) {
            Vec3 forward = posed * Vectors::Forward;
            // The shortest turn, scaled in world space: with the source 90 degrees off, weight 0.5
            // turns the object 45 degrees.
            Quat full = glm::rotation(forward, to);
            turned = glm::normalize(glm::slerp(kIdentityRotation, full, weight_) * posed);
        }
    }
    // With weight 0 or no source, turned is still posed, so this gives pose_ back and undoes an
    // earlier turn.
    written_ = glm::normalize(glm::inverse(parent) * turned);
    transform.SetLocalRotation(written_);
    // Read back because the next comparison is exact and must be against what the transform
    // returns.
    written_ = transform.LocalRotation();
    hasWritten_ = true;
}

} // namespace Engine
