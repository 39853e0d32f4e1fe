/*
 * Keeps fillAmount_ within 0..1 whether it comes from scene data, through Awake, or from a caller
 * or bound listener, through SetFillAmount.
 */
#include "engine/ui/Image.hpp"

#include "engine/scene/TypeBuilder.hpp"

#include <cmath>

namespace Engine {

void Image::Describe(TypeBuilder<Image>& type) {
    type.Base<Graphic>()
        .Field("sprite", &Image::sprite_)
        .Field("fillMethod", &Image::fillMethod_)
        .Field("fillAmount", &Image::fillAmount_)
        .Operation("SetSprite", &Image::SetSprite)
        .Operation("SetFillAmount", &Image::SetFillAmount);
}

void Image::Awake() { SetFillAmount(fillAmount_); } // data may hold any amount

void Image::SetFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0.0f : Clamp01(amount); }

} // namespace Engine
