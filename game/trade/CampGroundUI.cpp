/*
 * Writes a trade step's price as plain decimal text; with no text bound, OnTrade does nothing and
 * the sign keeps its content.
 */
#include "game/trade/CampGroundUI.hpp"

#include "game/trade/PriceLabels.hpp"

#include "engine/scene/TypeBuilder.hpp"
#include "engine/ui/TextMesh.hpp"

void CampGroundUI::OnTrade(const Trade::Trader::TradeSection& section) {
    if (Text) Text->SetText(Trade::PriceText(section.Price));
}

void CampGroundUI::Describe(Engine::TypeBuilder<CampGroundUI>& type) {
    type.Field("Text", &CampGroundUI::Text).Operation("OnTrade", &CampGroundUI::OnTrade);
}
