#pragma once
// Registers the types and data folders of every engine module. It sits above
// the modules, so that none of them (nor the scene layer below them) includes
// the others. Call it first; then the game's (RegisterGameTypes), whose
// behaviours take over Behaviour's operations.
namespace Engine {

class TypeRegistry;

void RegisterEngineTypes(TypeRegistry& registry);

} // namespace Engine
