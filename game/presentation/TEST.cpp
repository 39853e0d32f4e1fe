/*
 * Moves its own object in world space, either stepwise while the key is held or at once through
 * NewPosition; an unset target leaves it in place.
 */
#include "game/presentation/TEST.hpp"

#include "engine/core/World.hpp"
#include "engine/math/MathUtil.hpp"
#include "engine/platform/Input.hpp"
#include "engine/scene/TypeBuilder.hpp"

void TEST::FixedUpdate() {
    if (!point || !GetWorld().System<Engine::Input>().GetKey(Engine::KeyCode::R)) return;
    Engine::Transform& self = GetTransform();
    // The step never overshoots: with speed 1 and 0.4 units left, the object lands on the point.
    self.SetPosition(Engine::MoveTowards(self.Position(), point->GetTransform().Position(), speed));
}

void TEST::NewPosition() {
    if (chest) GetTransform().SetPosition(chest->GetTransform().Position());
}

void TEST::Describe(Engine::TypeBuilder<TEST>& type) {
    type.Field("point", &TEST::point)
        .Field("chest", &TEST::chest)
        .Field("speed", &TEST::speed)
        .Operation("NewPosition", &TEST::NewPosition);
}
