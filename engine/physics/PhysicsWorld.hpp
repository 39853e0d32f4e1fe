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
//
// The step files the colliders in two broad-phase grids (see BroadPhaseGrid):
// one of those at rest, rebuilt after some came to rest, and one of those
// that moved, rebuilt every step; it looks there for what each collider on a
// moving body touches (a solid one only at the triggers, filed in a third
// grid every step). The queries look into the same grids, and at the
// colliders enabled or moved since the last step (their transforms are
// watched) where they are now. A collider whose size fields grow between
// steps is found by queries near where it was at the last step only; from
// the next step on, everywhere.
#include "engine/core/GameObject.hpp"
#include "engine/core/WorldSystem.hpp"
#include "engine/physics/BroadPhaseGrid.hpp"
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
    // The enabled solid colliders whose bounds overlap `box`, in the order in
    // which they were enabled (out is cleared first).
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
    static constexpr std::uint8_t kTrigger = 1, kMoving = 2;
    // A registered collider, by slot: what the step and the queries read.
    struct Proxy {
        Aabb bounds; // at the last step (or its enabling)
        Collider* collider = nullptr;
        const GameObject* object = nullptr;
        std::uint32_t id = 0;   // grows with every registration, so orders are stable
        std::uint8_t kinds = 0; // kTrigger | kMoving
        bool loose = false;     // enabled or moved since the last step: in loose_
        bool still = false;     // its bounds did not change at the last step
        bool settled = false;   // in the still grid (else in the moving one, or large)
        std::uint32_t seen = 0; // the last query (or mover of the step) that looked at it
    };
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

    void Rebuild();
    void SettleStill();
    // visit(grid, filed) for both grids; filed(slot) tells whether the grid's entry for the slot holds.
    template <class Visit> void ForEachFiled(Visit visit) const;
    void FindContacts();
    void Consider(const Proxy& a, const Proxy& b);
    void Deliver(const Event& event);
    bool StillRegistered(std::int32_t slot, std::uint32_t id) const;
    static bool MovingBodyOn(const GameObject& object);
    // Queries first take in what moved since the last one.
    void Settle() const;
    void MakeLoose(std::int32_t slot) const;
    std::uint32_t NextStamp() const;
    // Calls take(proxy) once for each registered collider a query may meet:
    // the loose and large ones, then those the grid walk hands over.
    template <class GridWalk, class Take> void ForEachCandidate(GridWalk walk, Take take) const;

    // The query bookkeeping (loose colliders, seen marks) is a cache of where
    // things are, so the const queries keep it.
    mutable std::vector<Proxy> proxies_;
    std::vector<std::int32_t> freeSlots_;
    BroadPhaseGrid stillGrid_;
    BroadPhaseGrid dynamicGrid_;
    std::size_t settleDebt_ = 0;       // steps that colliders at rest spent in the moving grid
    std::vector<std::int32_t> large_;  // too large for the grids at the last step
    std::vector<std::int32_t> movers_; // on moving bodies at the last step
    // The triggers at the last step, filed in a grid of their own (but the large ones): where solid movers look.
    std::vector<std::int32_t> triggers_;
    std::vector<std::int32_t> largeTriggers_;
    BroadPhaseGrid triggerGrid_;
    mutable std::vector<std::int32_t> loose_;
    mutable std::uint32_t queryStamp_ = 0;
    std::vector<Contact> contacts_; // sorted
    std::vector<Contact> found_;
    std::vector<Event> events_;
    std::size_t colliderCount_ = 0;
    std::uint32_t nextId_ = 1;
    mutable std::uint64_t raycastCount_ = 0;
};

} // namespace Engine
