#pragma once
// A picture on a canvas: a sprite (by name) tinted by the colour, drawn over
// the element's rectangle. With a fill method only the fraction fillAmount
// (kept within 0..1) is drawn: horizontal fills from the left edge, radial
// fills clockwise from the top, around the centre (a countdown ring).
#include "engine/ui/Graphic.hpp"

#include <cstdint>
#include <string>

namespace Engine {

enum class ImageFillMethod : std::uint8_t { None, Horizontal, Radial };

class Image : public Graphic {
public:
    // Fields: sprite, fillMethod, fillAmount (and Graphic's). Bindable: SetSprite, SetFillAmount.
    static void Describe(TypeBuilder<Image>& type);

    const std::string& Sprite() const { return sprite_; }
    void SetSprite(const std::string& sprite) { sprite_ = sprite; }
    ImageFillMethod FillMethod() const { return fillMethod_; }
    void SetFillMethod(ImageFillMethod method) { fillMethod_ = method; }
    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);

    void Awake() override;

private:
    std::string sprite_;
    ImageFillMethod fillMethod_ = ImageFillMethod::None;
    float fillAmount_ = 1;
};

} // namespace Engine
