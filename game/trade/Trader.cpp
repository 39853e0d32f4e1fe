/*
 * Sells a list of steps in order; the cursor counts the steps bought and so is also the index of
 * the one on offer. Start can replay the bought steps, then announces the current step or the end
 * of the list. Trade has the current TradeSection check, charge and act, then moves the cursor and
 * announces what comes next.
 */
#include "game/trade/Trader.hpp"

#include "game/treasure/Cash.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/scene/TypeBuilder.hpp"

#include <algorithm>

namespace Trade {

void TraderData::Describe(Engine::TypeBuilder<TraderData>& type) { type.Field("cursor", &TraderData::cursor); }

bool Trader::TradeSection::TryDoAction(bool requireItems) {
    if (requireItems) {
        if (!CheckAmount()) return false;
        // Charged before the action, so its listeners see the store after payment. A trade that
        // requires no items skips both check and charge.
        Buy();
    }
    Action.Invoke();
    return true;
}

// An amount equal to the price is enough; without a store even a price of 0 is refused.
bool Trader::TradeSection::CheckAmount() const { return Storage && Storage->amount() >= Price; }

void Trader::TradeSection::Buy() {
    if (Storage) Storage->Spend(Price, "a trade");
}

void Trader::TradeSection::Describe(Engine::TypeBuilder<TradeSection>& type) {
    type.Field("Storage", &TradeSection::Storage)
        .Field("Price", &TradeSection::Price)
        .Field("Action", &TradeSection::Action);
}

void Trader::Start() {
    // The replay comes before InitEvent, so its listeners find the effects of earlier purchases in
    // place.
    if (ReplayBoughtSteps) ReplayBought();
    if (IsExhausted()) {
        TradeListEndEvent.Invoke();
        return;
    }
    InitEvent.Invoke(GetCurentTradeSection());
}

void Trader::Trade(bool requireCash) {
    if (IsExhausted()) return;
    if (!TradingList[static_cast<std::size_t>(listCursor())].TryDoAction(requireCash)) {
        RefusedEvent.Invoke();
        return;
    }
    if (requireCash) PurchasedEvent.Invoke();
    // Moved only after Action and PurchasedEvent, whose listeners therefore still find the bought
    // step on offer.
    listCursor(listCursor() + 1);
    if (IsExhausted()) TradeListEndEvent.Invoke();
    else NextTradeSectionEvent.Invoke(GetCurentTradeSection());
}

void Trader::ReplayBought() {
    // Each step's listeners see the trader as they did at the purchase: that
    // step on offer.
    const std::int32_t saved = _Data.cursor;
    // A saved 5 with three steps replays three, and the 5 is put back afterwards.
    const std::int32_t bought = std::min(saved, static_cast<std::int32_t>(TradingList.size()));
    for (std::int32_t step = 0; step < bought; ++step) {
        _Data.cursor = step;
        // The action is invoked directly, so nothing is charged and PurchasedEvent stays silent.
        TradingList[static_cast<std::size_t>(step)].Action.Invoke();
    }
    _Data.cursor = saved;
}

const Trader::TradeSection& Trader::GetCurentTradeSection() const {
    // Throws std::out_of_range past the last step, so callers ask IsExhausted first.
    return TradingList.at(static_cast<std::size_t>(listCursor()));
}

std::string Trader::CheckData(const TraderData& record) {
    // An empty string means the record is accepted; 0 is valid, with nothing bought yet.
    if (record.cursor >= 0) return "";
    return "field \"cursor\" holds " + std::to_string(record.cursor) + ", a negative count of steps bought";
}

void Trader::Describe(Engine::TypeBuilder<Trader>& type) {
    type.Field("TradingList", &Trader::TradingList)
        .Field("InitEvent", &Trader::InitEvent)
        .Field("TradeListEndEvent", &Trader::TradeListEndEvent)
        .Field("NextTradeSectionEvent", &Trader::NextTradeSectionEvent)
        .Field("ReplayBoughtSteps", &Trader::ReplayBoughtSteps)
        .Field("PurchasedEvent", &Trader::PurchasedEvent)
        .Field("RefusedEvent", &Trader::RefusedEvent);
    DescribeSaveable(type);
    type.Operation("Trade", &Trader::Trade);
}

} // namespace Trade
