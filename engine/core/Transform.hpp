#pragma once
// Placement of a GameObject: local position, rotation and scale relative to
// its parent, with world accessors. World values are cached and recomputed
// only when the object or something above it moved.
#include "engine/math/MathUtil.hpp"

#include <cstdint>
#include <string_view>

namespace Engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& GetGameObject() const { return *owner_; }

    // --- hierarchy
    Transform* Parent() const { return parent_; }
    std::size_t ChildCount() const;
    Transform& Child(std::size_t index) const;
    // Finds a descendant by a path of names ("Body/Hand"), or nullptr.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;
    Transform& Root();
    // Moves this object under `parent` (nullptr: to the top of its scene). With
    // worldPositionStays the world placement is kept, else the local one.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    void Detach() { SetParent(nullptr, true); }
    std::size_t SiblingIndex() const;

    // --- local placement
    const Vec3& LocalPosition() const { return localPosition_; }
    void SetLocalPosition(const Vec3& position);
    const Quat& LocalRotation() const { return localRotation_; }
    void SetLocalRotation(const Quat& rotation);
    const Vec3& LocalScale() const { return localScale_; }
    void SetLocalScale(const Vec3& scale);
    Vec3 LocalEulerAngles() const { return ToEuler(localRotation_); }
    void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(FromEuler(degrees)); }

    // --- world placement
    Vec3 Position() const { return Vec3(LocalToWorld()[3]); }
    void SetPosition(const Vec3& position);
    Quat Rotation() const {
        Recompute();
        return worldRotation_;
    }
    void SetRotation(const Quat& rotation);
    void SetPositionAndRotation(const Vec3& position, const Quat& rotation);
    Vec3 EulerAngles() const { return ToEuler(Rotation()); }
    void SetEulerAngles(const Vec3& degrees) { SetRotation(FromEuler(degrees)); }
    Vec3 LossyScale() const;
    const Mat4& LocalToWorld() const {
        Recompute();
        return localToWorld_;
    }
    const Mat4& WorldToLocal() const;

    // --- directions
    Vec3 Forward() const { return Rotation() * Vectors::Forward; }
    Vec3 Right() const { return Rotation() * Vectors::Right; }
    Vec3 Up() const { return Rotation() * Vectors::Up; }
    // Turns the object to look along `direction` with world up (no change for a zero direction).
    void SetForward(const Vec3& direction);
    void LookAt(const Vec3& worldPoint, const Vec3& up = Vectors::Up);

    Vec3 TransformDirection(const Vec3& localDirection) const { return Rotation() * localDirection; }
    Vec3 InverseTransformDirection(const Vec3& worldDirection) const;
    Vec3 TransformPoint(const Vec3& localPoint) const;
    Vec3 InverseTransformPoint(const Vec3& worldPoint) const;

    // Grows whenever the world placement of this object changes; lets caches
    // know. Reading settles the cache so that a later change counts again.
    std::uint32_t ChangeCount() const {
        Recompute();
        return changeCount_;
    }

    // A watched transform tells its world when its world placement starts to
    // change (see World::TakeMovedTransforms); a system that caches where
    // things are watches them. Watches count: each Watch needs an Unwatch.
    void Watch() { ++watchers_; }
    void Unwatch();

private:
    friend class GameObject;
    friend class World;
    void MarkDirty();
    // The accessors above run thousands of times a frame, mostly on settled
    // transforms: the check stays inline, the work out of line.
    void Recompute() const {
        if (dirty_) RecomputeDirty();
    }
    void RecomputeDirty() const;
    // Whether a new local value may be taken; a non-finite one is refused (and logged).
    bool Accepts(bool finite, std::string_view what);

    GameObject* owner_;
    Transform* parent_ = nullptr;
    Vec3 localPosition_{0};
    Quat localRotation_{kIdentityRotation};
    Vec3 localScale_{1};

    mutable Mat4 localToWorld_{1};
    mutable Quat worldRotation_{kIdentityRotation};
    mutable Mat4 worldToLocal_{1}; // kept: children placed under a still parent ask for it again and again
    mutable bool dirty_ = true;
    mutable bool inverseKnown_ = false;
    mutable std::uint32_t changeCount_ = 0;
    std::uint32_t watchers_ = 0;
    bool movedQueued_ = false; // in the world's list of moved transforms
    bool refusedNonFinite_ = false;
};

} // namespace Engine
