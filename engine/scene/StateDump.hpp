#pragma once
// The state dump: every object of the loaded scenes with its reflected fields
// (path, components, fields and values), and every loaded asset, as JSON. For
// tests and for the game's --dump flag.
#include "engine/scene/ValueType.hpp"

namespace Engine {

class TypeRegistry;
class World;

// {"scenes": [{"name", "buildIndex", "objects": [{"path", "tag", "layer", "active",
//   "position", "rotation", "scale", "components": [{"type", "enabled", "fields"}]}]}],
//  "assets": [{"name", "type", "fields"}]}
// Objects are listed depth first; positions and rotations are local.
Json DumpState(World& world, const TypeRegistry& registry);

} // namespace Engine
