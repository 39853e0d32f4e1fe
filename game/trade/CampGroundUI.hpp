#pragma once
// The camp sign: a world-space text showing the price of the step a trader
// offers (bound to the trader's InitEvent and NextTradeSectionEvent).
#include "game/trade/Trader.hpp"

#include "engine/core/Component.hpp"

namespace Engine {
template <class T> class TypeBuilder;
class TextMesh;
} // namespace Engine

class CampGroundUI : public Engine::Behaviour {
public:
    void OnTrade(const Trade::Trader::TradeSection& section);

    static void Describe(Engine::TypeBuilder<CampGroundUI>& type);

private:
    Engine::Ref<Engine::TextMesh> Text;
};
