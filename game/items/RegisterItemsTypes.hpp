#pragma once
// Registers the item and weapon types (kinds, weapon table, inventory, pools,
// generators, the carried-item displays and the item object) for scene data.
namespace Engine {
class TypeRegistry;
}

namespace Items {
void RegisterItemsTypes(Engine::TypeRegistry& registry);
}
