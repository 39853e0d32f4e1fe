#pragma once
// Shows on a shop line whether the player can pay for it: while the trader's
// step on offer costs more than its store holds, the Buy button turns grey
// and the price red; a tap on the button then shakes it and flashes the
// price, and raises UnaffordableTap (the hook for a sound or any other
// answer). The trade itself is the button's other listener's business: the
// trader still refuses what cannot be paid. Bind Tapped to the button's
// onClick before the buying listener, so that it judges the line as the
// player saw it when tapping.
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "engine/math/Color.hpp"
#include "engine/math/MathUtil.hpp"
#include "engine/scene/Event.hpp"

namespace Engine {
class Image;
class Text;
template <class T> class TypeBuilder;
} // namespace Engine

namespace Trade {

class Trader;

class OfferAffordance : public Engine::Behaviour {
public:
    // Fields: trader, button, price, readyColor, shortColor, priceColor,
    // shortPriceColor, shakeSeconds, shakeDistance, UnaffordableTap. Bindable: Tapped.
    static void Describe(Engine::TypeBuilder<OfferAffordance>& type);

    // The step on offer cannot be paid now (false on a sold-out line or without a trader).
    bool Short() const;
    // A tap on the line's button: answered when the line cannot be paid.
    void Tapped();
    bool Shaking() const { return shakeLeft_ > 0; }

    void Awake() override;
    void Update() override;

    Engine::Event<> UnaffordableTap;

private:
    void Show(bool isShort);

    Engine::Ref<Trader> trader;
    Engine::Ref<Engine::Image> button;
    Engine::Ref<Engine::Text> price;
    Engine::Color readyColor{0.25f, 0.6f, 0.3f, 1};
    Engine::Color shortColor{0.36f, 0.36f, 0.38f, 1};
    Engine::Color priceColor{1, 0.86f, 0.35f, 1};
    Engine::Color shortPriceColor{1, 0.32f, 0.28f, 1};
    float shakeSeconds = 0.4f;
    float shakeDistance = 10; // canvas units, each side of the button's place

    Engine::Vec2 buttonPlace_{0}; // where the button rests
    float shakeLeft_ = 0;
};

} // namespace Trade
