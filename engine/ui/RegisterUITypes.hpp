#pragma once
// Registers the user-interface types: canvases, rectangles, images,
// text labels, text meshes, buttons and their enumerations.
namespace Engine {

class TypeRegistry;

void RegisterUITypes(TypeRegistry& registry);

} // namespace Engine
