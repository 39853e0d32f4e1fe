#pragma once
// Colliders: a box, sphere or capsule placed by its object's transform
// (position, rotation and scale). A trigger reports contacts; a solid collider
// stops character movers and rays. Enabled colliders take part in the
// physics of their world from their OnEnable to their OnDisable; fields may be
// changed at any time and count from the next query or physics step (a size
// that grows between steps reaches the queries fully from the next step; see
// PhysicsWorld.hpp).
#include "engine/core/Component.hpp"
#include "engine/physics/Shapes.hpp"

#include <cstdint>

namespace Engine {

class PhysicsWorld;
template <class T> class TypeBuilder;

// Marks a component whose object moves by itself (a character mover, a
// navigation agent, a kinematic body). Trigger contacts need one on at least
// one side. Its owner tells the physics when it is enabled or disabled.
class MovingBody {
public:
    virtual ~MovingBody() = default;

protected:
    // Call from OnEnable and OnDisable of the component.
    static void NotifyBodyChanged(Component& body);
};

class Collider : public Behaviour {
public:
    Vec3 center{0};
    bool isTrigger = false;

    static void Describe(TypeBuilder<Collider>& type);

    // The shape where the transform and fields place it now.
    const WorldShape& Shape() const;
    const Aabb& Bounds() const { return Shape().bounds; }
    // Whether a moving body sits on this collider's object.
    bool AttachedToMovingBody() const { return movingBody_; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    // The kinds of collider there are. Shape() runs for every collider at
    // every physics step: it reads the fields of its kind without a virtual
    // call (one costs most in the browser build, as an indirect call through
    // a table, with the fields copied through memory).
    enum class Form : std::uint8_t { Box, Sphere, Capsule, Character };
    explicit Collider(Form form) : form_(form) {}

    // The fields that shape the collider, packed so that a change can be seen.
    struct ShapeParams {
        Vec3 center{0};
        Vec3 size{0};
        float radius = 0;
        float height = 0;
        int direction = 0;
        bool operator==(const ShapeParams&) const = default;
    };
    virtual WorldShape BuildShape(const ShapeParams& params) const = 0;

private:
    friend class PhysicsWorld;
    ShapeParams Params() const;

    const Form form_;
    mutable WorldShape shape_;
    mutable ShapeParams cachedParams_;
    mutable std::uint32_t transformStamp_ = 0;
    mutable bool shapeValid_ = false;
    bool movingBody_ = false;
    std::int32_t proxy_ = -1; // slot in the physics world while registered
};

class BoxCollider : public Collider {
public:
    Vec3 size{1};

    BoxCollider() : Collider(Form::Box) {}
    static void Describe(TypeBuilder<BoxCollider>& type);

protected:
    WorldShape BuildShape(const ShapeParams& params) const override;
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;

    SphereCollider() : Collider(Form::Sphere) {}
    static void Describe(TypeBuilder<SphereCollider>& type);

protected:
    WorldShape BuildShape(const ShapeParams& params) const override;
};

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2;
    int direction = 1; // the local axis of the capsule: 0 = X, 1 = Y, 2 = Z

    CapsuleCollider() : Collider(Form::Capsule) {}
    static void Describe(TypeBuilder<CapsuleCollider>& type);

protected:
    WorldShape BuildShape(const ShapeParams& params) const override;
};

// Marks its object as a kinematic body: moved by its own components (not by
// forces), it takes part in trigger contacts as a moving body.
class Rigidbody : public Behaviour, public MovingBody {
public:
    void OnEnable() override { NotifyBodyChanged(*this); }
    void OnDisable() override { NotifyBodyChanged(*this); }
};

namespace detail {
// An upright or tilted capsule of a collider's fields, in world space.
WorldShape CapsuleShapeOf(const Transform& transform, const Vec3& center, float radius, float height, int direction,
                          bool upright);
} // namespace detail

} // namespace Engine
