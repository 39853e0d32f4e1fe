#pragma once
// Turns a constrained object (a bone of the rig) towards a source object by
// the fraction `weight` of the angle between its forward and the direction to
// the source: 0 leaves its pose alone, 1 points it straight at the source.
// It works from the pose the animation or the game gave the object this frame
// (not from its own result of the last frame), so a weight holds steady over
// frames instead of creeping up. Applied after the animators, every frame.
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "engine/math/MathUtil.hpp"

namespace Engine {

class GameObject;
template <class T> class TypeBuilder;

class MultiAimConstraint : public Behaviour {
public:
    // Fields: weight, constrainedObject, sourceObject. Bindable: SetWeight.
    static void Describe(TypeBuilder<MultiAimConstraint>& type);

    float GetWeight() const { return weight_; }
    void SetWeight(float weight) { weight_ = Clamp01(weight); }

    GameObject* ConstrainedObject() const { return constrainedObject_.Get(); }
    void SetConstrainedObject(GameObject* object);
    GameObject* SourceObject() const { return sourceObject_.Get(); }
    void SetSourceObject(GameObject* object) { sourceObject_ = object; }

    // Turns the constrained object for this frame (the animation system calls it).
    void Apply();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void PutBackPose();

    Ref<GameObject> constrainedObject_;
    Ref<GameObject> sourceObject_;
    float weight_ = 1;
    Quat pose_{kIdentityRotation};    // the constrained object's own local rotation
    Quat written_{kIdentityRotation}; // what Apply last wrote
    bool hasWritten_ = false;
};

} // namespace Engine
