/*
 * Gives scene data access to a stack's three fields by name.
 */
#include "game/items/ArrowData.hpp"

#include "engine/scene/TypeRegistry.hpp"

namespace Items {

void ArrowData::Describe(Engine::TypeBuilder<ArrowData>& type) {
    type.Field("amount", &ArrowData::amount)
        .Field("damage", &ArrowData::damage)
        .Field("typeItems", &ArrowData::typeItems);
}

} // namespace Items
