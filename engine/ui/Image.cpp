/*
 * Keeps an image's fill amount within range and caches the lookup of its vector sprite by name.
 */
#include "engine/ui/Image.hpp"

#include "engine/scene/AssetStore.hpp"
#include "engine/scene/TypeBuilder.hpp"
#include "engine/ui/SpriteShape.hpp"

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

const SpriteShape* Image::VectorSprite(const AssetStore& assets) const {
    // A miss is cached as well, so an unknown name costs no search until the store's size changes,
    // another store is passed or SetSprite clears lookedUpIn_.
    if (lookedUpIn_ != &assets || assetsLookedAt_ != assets.All().size()) {
        vectorSprite_ = sprite_.empty() ? nullptr : assets.Find<SpriteShape>(sprite_);
        lookedUpIn_ = &assets;
        assetsLookedAt_ = assets.All().size();
    }
    return vectorSprite_;
}

// NaN is tested apart because clamping by comparisons need not remove it; it becomes 0, an empty
// fill.
void Image::SetFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0.0f : Clamp01(amount); }

} // namespace Engine
