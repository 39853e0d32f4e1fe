/*
 * Checks the pile's settings when the asset is enabled and describes its fields for scene data.
 * The checks only log: the stored numbers stay as they are, and the replacement by 1 happens where
 * they are read.
 */
#include "game/items/VisualiserConfig.hpp"

#include "engine/base/Log.hpp"
#include "engine/scene/TypeRegistry.hpp"

namespace Items {

void VisualiserConfig::OnEnable() {
    // VisualAnimatorStack::SetPos raises each axis to 1 separately, so a grid of 0, 5 is laid out
    // as 1, 5.
    if (_Grid[0] < 1 || _Grid[1] < 1)
        Engine::Log::Error("VisualiserConfig \"" + GetName() + "\": _Grid must be at least 1 on both axes (is " +
                           std::to_string(_Grid[0]) + ", " + std::to_string(_Grid[1]) + "); 1 is used instead");
    if (_MaxShown < 1)
        Engine::Log::Error("VisualiserConfig \"" + GetName() + "\": _MaxShown must be at least 1 (is " +
                           std::to_string(_MaxShown) + "); 1 is used instead");
}

void VisualiserConfig::Describe(Engine::TypeBuilder<VisualiserConfig>& type) {
    type.Field("_Grid", &VisualiserConfig::_Grid)
        .Field("_ItemGridSize", &VisualiserConfig::_ItemGridSize)
        .Field("_MinOffset", &VisualiserConfig::_MinOffset)
        .Field("_MaxOffset", &VisualiserConfig::_MaxOffset)
        .Field("_Rotation", &VisualiserConfig::_Rotation)
        .Field("_RandomMirror", &VisualiserConfig::_RandomMirror)
        .Field("_MaxShown", &VisualiserConfig::_MaxShown);
}

} // namespace Items
