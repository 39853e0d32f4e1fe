#pragma once
// A character mover: an upright capsule that moves by a displacement, stops at
// solid colliders and slides along them. Moves are cut into steps of at most
// half the radius, so no wall is passed through at any speed a level holds
// (a move is cut into at most 1024 steps). A move that is not finite, or would
// lead to a position that is not, is refused and logged. It is a moving
// body and a collider of its own (solid), so it takes part in trigger contacts.
// Solid colliders on the layers of `excludeLayers` do not stop it: it walks
// through them (a crowd that must never pin it), while walls still hold.
#include "engine/physics/Collider.hpp"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Engine {

enum CollisionFlags : std::uint8_t { CollisionNone = 0, CollisionSides = 1, CollisionAbove = 2, CollisionBelow = 4 };

class CharacterController final : public Collider, public MovingBody {
public:
    float radius = 0.5f;
    float height = 2;
    float slopeLimit = 45;          // steepest ground, in degrees, that counts as standing on it
    float skinWidth = 0.08f;        // how far below the capsule ground is still felt
    std::int32_t excludeLayers = 0; // bits of the layers whose colliders it passes through

    CharacterController() : Collider(Form::Character) {}
    static void Describe(TypeBuilder<CharacterController>& type);

    // Moves by `motion` (world units), resolving collisions with solid colliders.
    std::uint8_t Move(const Vec3& motion);
    // Moves by `speed` per second horizontally (its y is ignored) and falls under
    // the world's gravity while not grounded. Returns whether it stands on ground.
    bool SimpleMove(const Vec3& speed);

    bool IsGrounded() const { return grounded_; }
    std::uint8_t LastCollisionFlags() const { return flags_; }
    // The displacement of the last move divided by its frame or step time.
    const Vec3& Velocity() const { return velocity_; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    WorldShape BuildShape(const ShapeParams& params) const override;

private:
    // Pushes the capsule at `position` out of every candidate; returns the flags of what it touched.
    std::uint8_t Resolve(Vec3& position, Vec3& step);
    bool GroundBelow(const Vec3& position) const;
    WorldShape CapsuleAt(const Vec3& position) const;
    bool Refuse(std::string_view what);

    std::vector<Collider*> candidates_;
    Vec3 segmentA_{0}, segmentB_{0}; // capsule segment relative to the position
    float worldRadius_ = 0;
    Vec3 velocity_{0};
    float verticalSpeed_ = 0;
    std::uint8_t flags_ = CollisionNone;
    bool grounded_ = false;
    bool refusedLogged_ = false;
};

} // namespace Engine
