#include "game/mercenaries/MercenaryScript.hpp"

#include "engine/scene/TypeRegistry.hpp"

namespace Mercenary {

void MercenaryScript::AddWeapon(int count, int damage, Items::TypeItems kind) {
    haveWeapon = true;
    arrowData = Items::ArrowData(count, damage, kind);
}

void MercenaryScript::Describe(Engine::TypeBuilder<MercenaryScript>& type) {
    type.Field("arrowData", &MercenaryScript::arrowData)
        .Field("haveWeapon", &MercenaryScript::haveWeapon)
        .Field("typeItems", &MercenaryScript::typeItems);
}

} // namespace Mercenary
