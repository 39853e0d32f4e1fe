#pragma once
// The physics of a world: the registry of enabled colliders, trigger contacts
// and queries (ray casts, solid colliders in a box).
//
// Trigger contacts are computed once per physics step, after the fixed updates
// and the physics-step routines. A pair of colliders is in contact while their
// shapes overlap, at least one of them is a trigger and at least one sits on a
// moving body (see MovingBody). Contacts that begin or end are collected first
// and handed out after the pass: OnTriggerEnter / OnTriggerExit on every
// component of both objects, each told of the other object, in the order in
// which the colliders were enabled. A collider that is disabled (or whose
// object is) loses its contacts without leave events; one enabled inside a
// volume gets its enter at the next step. Colliders on the same object never
// touch each other.
#include "engine/core/GameObject.hpp"
#include "engine/core/WorldSystem.hpp"
#include "engine/physics/Shapes.hpp"

#include <cstdint>
#include <limits>
#include <vector>

namespace Engine {

class Collider;

// Layers that ray casts see unless told otherwise: all but "IgnoreRaycast".
inline constexpr std::uint32_t kAllLayers = 0xffffffffu;
inline constexpr std::uint32_t kDefaultRaycastLayers = ~(1u << Layers::IgnoreRaycast);

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

struct RaycastHit {
    Vec3 point{0};
    Vec3 normal{0};
    float distance = 0;
    Collider* collider = nullptr;
};

class PhysicsWorld final : public WorldSystem {
public:
    explicit PhysicsWorld(World& world);

    Vec3 gravity{0, -9.81f, 0};
    // Whether ray casts hit triggers when a query asks for the global choice.
    bool queriesHitTriggers = false;

    // The first collider hit along the ray from `origin` in `direction` (need
    // not be unit) within maxDistance, on a layer of `layerMask`. A ray that
    // starts inside a collider does not hit that collider.
    bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                 float maxDistance = std::numeric_limits<float>::infinity(),
                 std::uint32_t layerMask = kDefaultRaycastLayers,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;
    // The enabled solid colliders whose bounds overlap `box` (out is cleared first).
    void SolidCollidersIn(const Aabb& box, std::vector<Collider*>& out) const;
    // Every enabled collider, in the order in which they were enabled (out is cleared first).
    void AllColliders(std::vector<Collider*>& out) const;

    std::size_t ColliderCount() const { return colliderCount_; }
    // Ray casts made so far in this world (for benchmarks and statistics).
    std::uint64_t RaycastCount() const { return raycastCount_; }
    std::size_t ContactCount() const { return contacts_.size(); }
    bool InContact(const Collider& a, const Collider& b) const;

    void OnPhysicsStep() override;

    // --- kept by colliders and moving bodies
    void Add(Collider& collider);
    void Remove(Collider& collider);
    // A moving body on `object` was enabled or disabled.
    void RefreshBodies(GameObject& object);

private:
    struct Proxy {
        Collider* collider = nullptr;
        std::uint32_t id = 0; // grows with every registration, so orders are stable
    };
    // What the sweep reads, kept together and sorted by bounds.min.x.
    struct SweepEntry {
        Aabb bounds;
        Collider* collider;
        const GameObject* object;
        std::uint32_t id;
        std::int32_t slot;
        std::uint8_t kinds; // kTrigger | kMoving
    };
    static constexpr std::uint8_t kTrigger = 1, kMoving = 2;
    struct Contact {
        std::uint32_t lowId, highId;
        std::int32_t lowSlot, highSlot;
        bool operator<(const Contact& o) const { return lowId != o.lowId ? lowId < o.lowId : highId < o.highId; }
        bool SamePair(const Contact& o) const { return lowId == o.lowId && highId == o.highId; }
    };
    struct Event {
        Contact contact;
        bool enter;
    };

    void UpdateProxies();
    void SortByMinX();
    void FindContacts();
    void Deliver(const Event& event);
    bool StillRegistered(std::int32_t slot, std::uint32_t id) const;
    static bool MovingBodyOn(const GameObject& object);

    std::vector<Proxy> proxies_;
    std::vector<std::int32_t> freeSlots_;
    std::vector<SweepEntry> sweep_;
    std::vector<Contact> contacts_;   // sorted
    std::vector<Contact> found_;
    std::vector<Event> events_;
    std::size_t colliderCount_ = 0;
    std::uint32_t nextId_ = 1;
    mutable std::uint64_t raycastCount_ = 0;
};

} // namespace Engine
