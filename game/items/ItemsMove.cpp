#include "game/items/ItemsMove.hpp"

#include "game/combat/ArrowScript.hpp"
#include "game/mercenaries/MercenaryScript.hpp"

#include "engine/scene/TypeRegistry.hpp"

namespace Items {

void ItemsMove::Start() { arrowScript = GetGameObject().GetComponent<ArrowScript>(); }

void ItemsMove::Jump(bool Toplayer, Engine::Ref<Engine::GameObject> target) {
    StartRoutine(JumpGo(Toplayer, std::move(target)));
}

Engine::Routine ItemsMove::JumpGo(bool ToPlayer, Engine::Ref<Engine::GameObject> target) {
    Engine::Transform& self = GetTransform();
    while (self.Position().y < kRiseHeight) {
        self.SetPosition(self.Position() + Engine::Vectors::Up * speedMovingUp);
        co_await Engine::NextPhysicsStep{};
    }
    auto arrived = [&] {
        return glm::distance(self.Position(), target->GetTransform().Position()) <= kHandOverDistance;
    };
    for (;;) {
        if (!target) { // the carrier is gone: the item goes back to its pool
            GetGameObject().SetActive(false);
            co_return;
        }
        if (arrived()) break;
        self.SetPosition(Engine::MoveTowards(self.Position(), target->GetTransform().Position(), speedMovingToPlayer));
        if (arrived()) break; // handed over in the same physics step as the last move
        co_await Engine::NextPhysicsStep{};
    }
    HandOver(ToPlayer, *target);
}

void ItemsMove::HandOver(bool ToPlayer, Engine::GameObject& target) {
    // An item lent out in its very first frame hands over before its Start.
    if (!arrowScript) arrowScript = GetGameObject().GetComponent<ArrowScript>();
    if (!arrowScript) return;
    if (ToPlayer) arrowScript->GivePlayer();
    else arrowScript->GiveMercenary(target.GetComponent<Mercenary::MercenaryScript>());
}

void ItemsMove::Describe(Engine::TypeBuilder<ItemsMove>& type) {
    type.Field("speedMovingToPlayer", &ItemsMove::speedMovingToPlayer)
        .Field("speedMovingUp", &ItemsMove::speedMovingUp)
        .Field("arrowScript", &ItemsMove::arrowScript);
}

} // namespace Items
