/*
 * Colours a shop line by whether its trader's current step can be paid, and answers a tap on an
 * unpayable one. Tapped only starts a countdown and raises the event; Update runs the countdown
 * down, places the button and has Show set the colours. Short is asked anew every frame, so no
 * listener on the store is needed.
 */
#include "game/trade/OfferAffordance.hpp"

#include "game/trade/Trader.hpp"

#include "engine/core/World.hpp"
#include "engine/scene/TypeBuilder.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace Trade {

namespace {
constexpr float kShakesPerSecond = 9; // back-and-forth swings of a shake
} // namespace

void OfferAffordance::Describe(Engine::TypeBuilder<OfferAffordance>& type) {
    type.Field("trader", &OfferAffordance::trader)
        .Field("button", &OfferAffordance::button)
        .Field("price", &OfferAffordance::price)
        .Field("readyColor", &OfferAffordance::readyColor)
        .Field("shortColor", &OfferAffordance::shortColor)
        .Field("priceColor", &OfferAffordance::priceColor)
        .Field("shortPriceColor", &OfferAffordance::shortPriceColor)
        .Field("shakeSeconds", &OfferAffordance::shakeSeconds)
        .Field("shakeDistance", &OfferAffordance::shakeDistance)
        .Field("UnaffordableTap", &OfferAffordance::UnaffordableTap)
        .Operation("Tapped", &OfferAffordance::Tapped);
}

// The resting place is read once, before any shake has moved the button.
void OfferAffordance::Awake() {
    if (button)
        if (Engine::RectTransform* rect = button->GetRectTransform()) buttonPlace_ = rect->AnchoredPosition();
}

// IsExhausted has to come first, since a sold-out trader has no current step to return. A step
// without a store counts as short too.
bool OfferAffordance::Short() const {
    return trader && !trader->IsExhausted() && !trader->GetCurentTradeSection().CheckAmount();
}

void OfferAffordance::Tapped() {
    if (!Short()) return;
    // Set before the event, so its listeners already find Shaking() true when shakeSeconds is
    // positive; a tap during a shake starts it over.
    shakeLeft_ = shakeSeconds;
    UnaffordableTap.Invoke();
}

void OfferAffordance::Update() {
    Engine::Vec2 offset{0};
    if (shakeLeft_ > 0) {
        shakeLeft_ = std::max(0.0f, shakeLeft_ - GetWorld().GetTime().DeltaTime());
        float elapsed = shakeSeconds - shakeLeft_;
        float fade = shakeSeconds > 0 ? shakeLeft_ / shakeSeconds : 0;
        // A sine that fades out: with the defaults, 0.1 seconds in, the fade is 0.75 and the
        // offset about -4.4. At the end the fade is exactly 0, so the button comes to rest in its
        // place.
        offset.x = shakeDistance * fade * std::sin(elapsed * kShakesPerSecond * glm::two_pi<float>());
    }
    // Always set from the resting place, so offsets never add up, but any other move of the button
    // is overwritten.
    if (button)
        if (Engine::RectTransform* rect = button->GetRectTransform()) rect->SetAnchoredPosition(buttonPlace_ + offset);
    Show(Short());
}

void OfferAffordance::Show(bool isShort) {
    if (button) button->SetColor(isShort ? shortColor : readyColor);
    if (!price) return;
    // While shaking, the price blinks between white and its warning colour.
    bool blink = shakeLeft_ > 0 && std::fmod(shakeSeconds - shakeLeft_, 0.16f) < 0.08f;
    // The default 0.4 seconds give three white flashes, starting at 0, 0.16 and 0.32.
    price->SetColor(blink ? Engine::Color{1, 1, 1, 1} : isShort ? shortPriceColor : priceColor);
}

} // namespace Trade
