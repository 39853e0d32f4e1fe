#pragma once
// Registers the particle effect component and its stop actions.
namespace Engine {

class TypeRegistry;

void RegisterEffectsTypes(TypeRegistry& registry);

} // namespace Engine
