#pragma once
// Registers the types of every engine module. Call it first; then the game's
// (RegisterGameTypes), whose behaviours take over Behaviour's operations.
namespace Engine {

class TypeRegistry;

void RegisterEngineTypes(TypeRegistry& registry);

} // namespace Engine
