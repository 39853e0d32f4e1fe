/*
 * Ties the user-interface classes to the names that data refers to them by, through one function
 * that fills the registry it is given. Enumerations, components, records and assets each go
 * through their own kind of call.
 */
#include "engine/ui/RegisterUITypes.hpp"

#include "engine/scene/TypeRegistry.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/SpriteShape.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/TextMesh.hpp"

namespace Engine {

void RegisterUITypes(TypeRegistry& registry) {
    registry.AddEnum<CanvasRenderMode>("CanvasRenderMode", {{"ScreenSpaceOverlay", 0}, {"WorldSpace", 1}});
    registry.AddEnum<ImageFillMethod>("ImageFillMethod", {{"None", 0}, {"Horizontal", 1}, {"Radial", 2}});
    // The enumeration gives its members no explicit values, so Left, Center and Right are 0, 1 and
    // 2; reordering them there without changing this line would swap meanings.
    registry.AddEnum<TextAlignment>("TextAlignment", {{"Left", 0}, {"Center", 1}, {"Right", 2}});
    registry.AddComponent<RectTransform>("RectTransform");
    registry.AddComponent<Canvas>("Canvas");
    registry.AddComponent<Graphic>("Graphic");
    registry.AddComponent<Image>("Image");
    registry.AddComponent<Text>("Text");
    registry.AddComponent<TextMesh>("TextMesh");
    registry.AddComponent<Button>("Button");
    registry.AddRecord<ShapePart>("ShapePart");
    registry.AddAsset<SpriteShape>("SpriteShape");
}

} // namespace Engine
