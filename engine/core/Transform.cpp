/*
 * Keeps a tree of placements, storing local position, rotation and scale and working out world
 * values on demand. A setter that changes a value marks the node and its subtree dirty; the next
 * world read recomputes the node after its parents and caches the result. World setters convert
 * their value into the parent's space and pass it to the local setters, which refuse non-finite
 * input. The lists of children belong to the game objects and the scene, so a change of parent
 * goes through the World, which also collects watched transforms that moved.
 */
#include "engine/core/Transform.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/base/Log.hpp"
#include "engine/core/World.hpp"

#include <glm/gtc/matrix_transform.hpp>

namespace Engine {

std::size_t Transform::ChildCount() const { return owner_->children_.size(); }

// An index past the last child throws, since at() checks the range.
Transform& Transform::Child(std::size_t index) const { return owner_->children_.at(index)->GetTransform(); }

// Takes one name per round and looks among direct children only: "Body/Hand" first finds "Body",
// then "Hand" below it. Among children of the same name the first one wins, and there is no going
// back if the rest of the path is missing under it. An empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const Transform* next = nullptr;
        for (auto& child : current->owner_->children_) {
            if (child->GetName() == name) {
                next = &child->GetTransform();
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
    }
    return const_cast<Transform*>(current);
}

// The walk starts at this transform, so it counts as a child of itself. SetParent relies on that
// to refuse an object as its own parent.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

std::size_t Transform::SiblingIndex() const {
    // An object without a parent has its siblings among the roots of its scene.
    auto& siblings = parent_ ? parent_->owner_->children_ : owner_->scene_->roots_;
    for (std::size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == owner_) return i;
    return 0;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && parent->IsChildOf(*this)) return; // would make a cycle
    // The world placement has to be read before Reparent, which changes the chain of parents it is
    // computed from.
    Vec3 position = Position();
    Quat rotation = Rotation();
    Vec3 scale = LossyScale();
    owner_->GetWorld().Reparent(*owner_, parent ? &parent->GetGameObject() : nullptr);
    if (worldPositionStays) {
        // From here parent_ is the new parent. Dividing by its scale undoes it: a world scale of 2
        // under a parent scaled by 4 becomes a local 0.5. An axis the parent scales to 0 cannot be
        // undone and gets 0.
        Quat parentRotation = parent_ ? parent_->Rotation() : kIdentityRotation;
        Vec3 parentScale = parent_ ? parent_->LossyScale() : Vec3(1);
        localPosition_ = parent_ ? parent_->InverseTransformPoint(position) : position;
        localRotation_ = glm::normalize(glm::inverse(parentRotation) * rotation);
        localScale_ =
            Vec3(parentScale.x != 0 ? scale.x / parentScale.x : 0, parentScale.y != 0 ? scale.y / parentScale.y : 0,
                 parentScale.z != 0 ? scale.z / parentScale.z : 0);
    }
    // Reparent has already marked the object, but a hook it ran may have read the world placement
    // and settled it with the old local values.
    MarkDirty();
}

bool Transform::Accepts(bool finite, std::string_view what) {
    if (finite) return true;
    // A NaN or infinity here would spread to every child, collider and frame:
    // the value is refused, and said once per object so that a loop cannot flood the log.
    if (!refusedNonFinite_)
        Log::Error("transform of \"" + owner_->GetName() + "\": refused a " + std::string(what) +
                   " that is not finite; it keeps the one it had");
    // One flag serves position, rotation and scale, so after a refused position a refused scale is
    // no longer logged.
    refusedNonFinite_ = true;
    return false;
}

// Writing the value a transform already has changes nothing, so nothing below it needs recomputing.

void Transform::SetLocalPosition(const Vec3& position) {
    if (position == localPosition_) return;
    if (!Accepts(IsFinite(position), "position")) return;
    localPosition_ = position;
    MarkDirty();
}

void Transform::SetLocalRotation(const Quat& rotation) {
    // (Normalising the rotation it holds may round it a little.)
    if (rotation == localRotation_) return;
    // The check for finite values comes after normalising, so it also catches what the division by
    // the length produces. The second comparison lets a scaled copy of the held rotation pass
    // without marking anything.
    Quat normalized = glm::normalize(rotation);
    if (normalized == localRotation_) return;
    if (!Accepts(IsFinite(normalized), "rotation")) return;
    localRotation_ = normalized;
    MarkDirty();
}

void Transform::SetLocalScale(const Vec3& scale) {
    if (scale == localScale_) return;
    if (!Accepts(IsFinite(scale), "scale")) return;
    localScale_ = scale;
    MarkDirty();
}

void Transform::SetPosition(const Vec3& position) {
    // Under a parent the local value goes through an inverse, whose rounding would look like a move.
    if (parent_ && position == Position()) return;
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(position) : position);
}

void Transform::SetRotation(const Quat& rotation) {
    if (parent_ && rotation == Rotation()) return;
    SetLocalRotation(parent_ ? glm::inverse(parent_->Rotation()) * rotation : rotation);
}

void Transform::SetPositionAndRotation(const Vec3& position, const Quat& rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

// Multiplies the local scales up the chain axis by axis and leaves rotations out, so under a
// rotated parent with uneven scale it only approximates the real stretch.
Vec3 Transform::LossyScale() const {
    Vec3 scale = localScale_;
    for (const Transform* t = parent_; t; t = t->parent_) scale *= t->localScale_;
    return scale;
}

const Mat4& Transform::WorldToLocal() const {
    // This call must come before the test of inverseKnown_: recomputing a dirty transform clears
    // that flag.
    const Mat4& toWorld = LocalToWorld();
    if (!inverseKnown_) {
        worldToLocal_ = glm::inverse(toWorld);
        inverseKnown_ = true;
    }
    return worldToLocal_;
}

void Transform::SetForward(const Vec3& direction) {
    if (!Normalizable(direction)) return;
    SetRotation(LookRotation(direction, Vectors::Up));
}

void Transform::LookAt(const Vec3& worldPoint, const Vec3& up) {
    Vec3 direction = worldPoint - Position();
    if (!Normalizable(direction)) return;
    SetRotation(LookRotation(direction, up));
}

// Undoes the rotation only; position and scale play no part, so the length of the vector is kept.
Vec3 Transform::InverseTransformDirection(const Vec3& worldDirection) const {
    return glm::inverse(Rotation()) * worldDirection;
}

Vec3 Transform::TransformPoint(const Vec3& localPoint) const { return Vec3(LocalToWorld() * Vec4(localPoint, 1)); }

Vec3 Transform::InverseTransformPoint(const Vec3& worldPoint) const {
    return Vec3(WorldToLocal() * Vec4(worldPoint, 1));
}

void Transform::Unwatch() {
    // When the last watcher leaves, a waiting entry is taken out of the world's list. A call
    // without a matching Watch does nothing.
    if (watchers_ > 0 && --watchers_ == 0 && movedQueued_) owner_->GetWorld().ForgetMoved(*this);
}

void Transform::MarkDirty() {
    // A dirty node's descendants are always dirty too, so the walk can stop there.
    if (dirty_) { return; }
    // Only the step from clean to dirty is counted and queued, so several moves without a read
    // between them count once. A watcher must read the transform again to hear of the next move.
    dirty_ = true;
    ++changeCount_;
    if (watchers_ > 0 && !movedQueued_) owner_->GetWorld().QueueMoved(*this);
    for (auto& child : owner_->children_) child->GetTransform().MarkDirty();
}

void Transform::RecomputeDirty() const {
    // Rotation columns scaled, then the position: no matrix product needed.
    glm::mat3 rotation = glm::mat3_cast(localRotation_);
    Vec3 x = rotation[0] * localScale_.x, y = rotation[1] * localScale_.y, z = rotation[2] * localScale_.z;
    // Asking the parent for its matrix settles every dirty ancestor first, so a clean transform
    // never sits below a dirty one. With a parent at (10, 0, 0) scaled by 2 and not rotated, a
    // local position of (1, 0, 0) gives (2, 0, 0) plus the origin, (12, 0, 0).
    if (parent_) {
        // Both matrices are affine: transform the three axes and the origin (a third of a full product).
        const Mat4& p = parent_->LocalToWorld();
        Vec3 px(p[0]), py(p[1]), pz(p[2]), origin(p[3]);
        auto apply = [&](const Vec3& v) { return px * v.x + py * v.y + pz * v.z; };
        localToWorld_ =
            Mat4(Vec4(apply(x), 0), Vec4(apply(y), 0), Vec4(apply(z), 0), Vec4(apply(localPosition_) + origin, 1));
        worldRotation_ = glm::normalize(parent_->Rotation() * localRotation_);
    } else {
        localToWorld_ = Mat4(Vec4(x, 0), Vec4(y, 0), Vec4(z, 0), Vec4(localPosition_, 1));
        worldRotation_ = localRotation_;
    }
    dirty_ = false;
    inverseKnown_ = false;
}

} // namespace Engine
