#pragma once
// A picture on a canvas: a sprite (by name) tinted by the colour, drawn over
// the element's rectangle. With a fill method only the fraction fillAmount
// (kept within 0..1) is drawn: horizontal fills from the left edge, radial
// fills clockwise from the top, around the centre (a countdown ring).
#include "engine/ui/Graphic.hpp"

#include <cstddef>
#include <cstdint>
#include <string>

namespace Engine {

class AssetStore;
class SpriteShape;

enum class ImageFillMethod : std::uint8_t { None, Horizontal, Radial };

class Image : public Graphic {
public:
    // Fields: sprite, fillMethod, fillAmount (and Graphic's). Bindable: SetSprite, SetFillAmount.
    static void Describe(TypeBuilder<Image>& type);

    const std::string& Sprite() const { return sprite_; }
    void SetSprite(const std::string& sprite) {
        sprite_ = sprite;
        lookedUpIn_ = nullptr;
    }
    // The vector sprite its sprite names among `assets`, or null. Looked up
    // by name once and kept until the sprite changes or assets are added.
    const SpriteShape* VectorSprite(const AssetStore& assets) const;
    ImageFillMethod FillMethod() const { return fillMethod_; }
    void SetFillMethod(ImageFillMethod method) { fillMethod_ = method; }
    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);

    void Awake() override;

private:
    std::string sprite_;
    ImageFillMethod fillMethod_ = ImageFillMethod::None;
    float fillAmount_ = 1;
    mutable const AssetStore* lookedUpIn_ = nullptr;
    mutable std::size_t assetsLookedAt_ = 0; // the store only grows: its size tells whether it changed
    mutable const SpriteShape* vectorSprite_ = nullptr;
};

} // namespace Engine
