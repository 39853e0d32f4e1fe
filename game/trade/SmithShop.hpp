#pragma once
// The smith: three lines of upgrades (hero speed, mercenary strength, chest
// carrying by mercenaries), each sold by its own trader. Each line shows its
// price and, under an advert badge, half of it (display only: the trader
// charges the full price). The hero stops on entering the shop and walks
// again on Close.
#include "game/trade/Trader.hpp"

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"

namespace Engine {
template <class T> class TypeBuilder;
class Text;
} // namespace Engine

class SmithShop : public Engine::Behaviour {
public:
    // Buy: the line's trader Trade(NotFree).
    void PlayerSpeedUpgrade();
    void MercenaryUpgrade();
    void MercenaryCanPickChest();
    // Refresh: the labels from the step the line's trader offers (nothing on a sold-out line).
    void PriceUpdatePlayerSpeedUpdate();
    void PriceUpdateMercenaryUpgrade();
    void PriceUpdateCanPickChest();
    // Label listeners for the traders' InitEvent and NextTradeSectionEvent.
    void PlayerUpdatePrice(const Trade::Trader::TradeSection& section);
    void MercenaryUpdatePrice(const Trade::Trader::TradeSection& section);
    void CanPickebleChestPrice(const Trade::Trader::TradeSection& section);

    void DeztivePanelUpgratePlayer();
    // Lets the hero walk again.
    void Close();
    // The hero stops following the joystick until Close.
    void OnTriggerEnter(Engine::GameObject& other) override;

    static void Describe(Engine::TypeBuilder<SmithShop>& type);

private:
    static void Buy(Trade::Trader* trader, bool requireCash);
    static void Refresh(const Trade::Trader* trader, Engine::Text* price, Engine::Text* half);

    bool NotFree = true;
    Engine::Ref<Engine::Text> pricePlayer;
    Engine::Ref<Engine::Text> pricePlayerADS;
    Engine::Ref<Trade::Trader> traderPlayer;
    Engine::Ref<Engine::GameObject> panelPlayerUpgrate;
    Engine::Ref<Engine::Text> priceMercenary;
    Engine::Ref<Engine::Text> priceMercenaryADS;
    Engine::Ref<Trade::Trader> traderMercenary;
    Engine::Ref<Engine::Text> pricePickChest;
    Engine::Ref<Engine::Text> pricePickChestADS;
    Engine::Ref<Trade::Trader> traderPickChest;
};
