/*
 * Routes the shop's purchases to three traders and copies their prices to paired labels. A
 * purchase goes through Buy to the trader; the price comes back either through the section
 * listeners, which receive the step, or through the PriceUpdate methods, which ask the trader. The
 * shop keeps no price or progress of its own. Entering disables the player's movement, so whatever
 * ends the visit has to call Close.
 */
#include "game/trade/SmithShop.hpp"

#include "game/player/PlayerMovement.hpp"
#include "game/trade/PriceLabels.hpp"

#include "engine/scene/TypeBuilder.hpp"
#include "engine/ui/Text.hpp"

using Trade::Trader;

// A missing trader makes the purchase do nothing. No result is returned: a refused purchase raises
// no trader event, so the labels stay as they were.
void SmithShop::Buy(Trader* trader, bool requireCash) {
    if (trader) trader->Trade(requireCash);
}

void SmithShop::Refresh(const Trader* trader, Engine::Text* price, Engine::Text* half) {
    // A sold-out line has no step to show; its labels keep what they had.
    if (!trader || trader->IsExhausted()) return;
    // The exhausted check above is required, because GetCurentTradeSection throws once the cursor
    // reaches the list size. A Price of 25 puts 25 on the full label and 12 on the half one.
    Trade::ShowPrices(trader->GetCurentTradeSection().Price, price, half);
}

// NotFree is one flag for all three lines: when it is false, their steps are given without a
// charge.
void SmithShop::PlayerSpeedUpgrade() { Buy(traderPlayer.Get(), NotFree); }
void SmithShop::MercenaryUpgrade() { Buy(traderMercenary.Get(), NotFree); }
void SmithShop::MercenaryCanPickChest() { Buy(traderPickChest.Get(), NotFree); }

void SmithShop::PriceUpdatePlayerSpeedUpdate() { Refresh(traderPlayer.Get(), pricePlayer.Get(), pricePlayerADS.Get()); }
void SmithShop::PriceUpdateMercenaryUpgrade() {
    Refresh(traderMercenary.Get(), priceMercenary.Get(), priceMercenaryADS.Get());
}
void SmithShop::PriceUpdateCanPickChest() {
    Refresh(traderPickChest.Get(), pricePickChest.Get(), pricePickChestADS.Get());
}

// Uses the section passed in and never looks at traderPlayer, so the binding alone decides whose
// price appears on these labels.
void SmithShop::PlayerUpdatePrice(const Trader::TradeSection& section) {
    Trade::ShowPrices(section.Price, pricePlayer.Get(), pricePlayerADS.Get());
}
// After the last step the trader raises TradeListEndEvent, which carries no section, so the last
// price stays on the labels.
void SmithShop::MercenaryUpdatePrice(const Trader::TradeSection& section) {
    Trade::ShowPrices(section.Price, priceMercenary.Get(), priceMercenaryADS.Get());
}
void SmithShop::CanPickebleChestPrice(const Trader::TradeSection& section) {
    Trade::ShowPrices(section.Price, pricePickChest.Get(), pricePickChestADS.Get());
}

// Hides the panel only; the hero's movement is not restored here.
void SmithShop::DeztivePanelUpgratePlayer() {
    if (panelPlayerUpgrate) panelPlayerUpgrate->SetActive(false);
}

void SmithShop::Close() {
    if (auto* movement = Player::PlayerMovement::Instanse()) movement->SetEnabled(true);
}

// Objects without the Player tag are ignored. Leaving the trigger has no handler here, so walking
// out does not undo this.
void SmithShop::OnTriggerEnter(Engine::GameObject& other) {
    if (!other.CompareTag("Player")) return;
    if (auto* movement = Player::PlayerMovement::Instanse()) movement->SetEnabled(false);
}

void SmithShop::Describe(Engine::TypeBuilder<SmithShop>& type) {
    type.Field("NotFree", &SmithShop::NotFree)
        .Field("pricePlayer", &SmithShop::pricePlayer)
        .Field("pricePlayerADS", &SmithShop::pricePlayerADS)
        .Field("traderPlayer", &SmithShop::traderPlayer)
        .Field("panelPlayerUpgrate", &SmithShop::panelPlayerUpgrate)
        .Field("priceMercenary", &SmithShop::priceMercenary)
        .Field("priceMercenaryADS", &SmithShop::priceMercenaryADS)
        .Field("traderMercenary", &SmithShop::traderMercenary)
        .Field("pricePickChest", &SmithShop::pricePickChest)
        .Field("pricePickChestADS", &SmithShop::pricePickChestADS)
        .Field("traderPickChest", &SmithShop::traderPickChest)
        .Operation("PlayerSpeedUpgrade", &SmithShop::PlayerSpeedUpgrade)
        .Operation("PriceUpdatePlayerSpeedUpdate", &SmithShop::PriceUpdatePlayerSpeedUpdate)
        .Operation("PlayerUpdatePrice", &SmithShop::PlayerUpdatePrice)
        .Operation("MercenaryUpgrade", &SmithShop::MercenaryUpgrade)
        .Operation("PriceUpdateMercenaryUpgrade", &SmithShop::PriceUpdateMercenaryUpgrade)
        .Operation("MercenaryUpdatePrice", &SmithShop::MercenaryUpdatePrice)
        .Operation("MercenaryCanPickChest", &SmithShop::MercenaryCanPickChest)
        .Operation("PriceUpdateCanPickChest", &SmithShop::PriceUpdateCanPickChest)
        .Operation("CanPickebleChestPrice", &SmithShop::CanPickebleChestPrice)
        .Operation("DeztivePanelUpgratePlayer", &SmithShop::DeztivePanelUpgratePlayer)
        .Operation("Close", &SmithShop::Close);
}
