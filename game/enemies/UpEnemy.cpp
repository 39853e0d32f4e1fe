/*
 * Moves an enemy's model and label up when it is enabled under the raised spawn point and back
 * down when it is disabled. The check flag records that the lift was applied, so only a lifted
 * enemy is lowered.
 */
#include "game/enemies/UpEnemy.hpp"

#include "engine/scene/TypeBuilder.hpp"

namespace Enemy {

void UpEnemy::OnEnable() {
    Engine::GameObject* parent = GetGameObject().Parent();
    if (!parent || parent->GetName() != kRaisedSpawnPoint) return;
    check = true;
    Lift(kLift);
}

void UpEnemy::OnDisable() {
    // Without a lift there is nothing to undo; lowering anyway would sink the parts by 1.5.
    if (!check) return;
    Lift(-kLift);
    check = false;
}

void UpEnemy::Lift(float height) {
    for (auto* part : {meshEnemy.Get(), canvas.Get()})
        if (part) part->GetTransform().SetPosition(part->GetTransform().Position() + Engine::Vec3(0, height, 0));
}

void UpEnemy::Describe(Engine::TypeBuilder<UpEnemy>& type) {
    type.Field("position", &UpEnemy::position)
        .Field("meshEnemy", &UpEnemy::meshEnemy)
        .Field("canvas", &UpEnemy::canvas)
        .Field("startPositionMesh", &UpEnemy::startPositionMesh)
        .Field("startPositionCanvas", &UpEnemy::startPositionCanvas)
        .Field("check", &UpEnemy::check);
}

} // namespace Enemy
