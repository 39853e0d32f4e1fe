#include "game/mercenaries/RegisterMercenaryTypes.hpp"

#include "game/mercenaries/MercenaryScript.hpp"

#include "engine/scene/TypeRegistry.hpp"

namespace Mercenary {

void RegisterMercenaryTypes(Engine::TypeRegistry& registry) {
    registry.AddComponent<MercenaryScript>("MercenaryScript");
}

} // namespace Mercenary
