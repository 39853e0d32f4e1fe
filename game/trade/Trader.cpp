/*
 * Sells a list of steps in order, with the saved cursor as its only progress. Trade lets the step
 * under the cursor charge its store and run its Action, then advances and announces the next step
 * or the end. A refused charge leaves the cursor in place and raises no event.
 */
#include "game/trade/Trader.hpp"

#include "game/treasure/Cash.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/scene/TypeBuilder.hpp"

namespace Trade {

void TraderData::Describe(Engine::TypeBuilder<TraderData>& type) { type.Field("cursor", &TraderData::cursor); }

bool Trader::TradeSection::TryDoAction(bool requireItems) {
    if (requireItems) {
        if (!CheckAmount()) return false;
        Buy();
    }
    Action.Invoke();
    return true;
}

// A balance equal to Price is enough: 50 pays for 50 and leaves 0.
bool Trader::TradeSection::CheckAmount() const { return Storage && Storage->amount() >= Price; }

// Spend does not test the balance, so CheckAmount has to come first, as in TryDoAction.
void Trader::TradeSection::Buy() {
    if (Storage) Storage->Spend(Price, "a trade");
}

void Trader::TradeSection::Describe(Engine::TypeBuilder<TradeSection>& type) {
    type.Field("Storage", &TradeSection::Storage).Field("Price", &TradeSection::Price).Field("Action", &TradeSection::Action);
}

void Trader::Start() {
    if (IsExhausted()) {
        TradeListEndEvent.Invoke();
        return;
    }
    InitEvent.Invoke(GetCurentTradeSection());
}

void Trader::Trade(bool requireCash) {
    if (IsExhausted()) return;
    if (!TradingList[static_cast<std::size_t>(listCursor())].TryDoAction(requireCash)) return;
    // The cursor moves only after the Action has run, so an Action must not call Trade on this
    // same trader: it would meet the same step again.
    listCursor(listCursor() + 1);
    if (IsExhausted()) TradeListEndEvent.Invoke();
    else NextTradeSectionEvent.Invoke(GetCurentTradeSection());
}

const Trader::TradeSection& Trader::GetCurentTradeSection() const {
    return TradingList.at(static_cast<std::size_t>(listCursor()));
}

// Only a negative cursor needs repair. One past the end of the list counts as exhausted, but -1
// would pass that test and become a huge index.
void Trader::OnDataLoaded() {
    if (_Data.cursor >= 0) return;
    Engine::Log::Warning("Trader at " + GetGameObject().Path() + ": saved cursor " + std::to_string(_Data.cursor) +
                         " is negative; the first step is on offer");
    _Data.cursor = 0;
}

void Trader::Describe(Engine::TypeBuilder<Trader>& type) {
    type.Field("TradingList", &Trader::TradingList)
        .Field("InitEvent", &Trader::InitEvent)
        .Field("TradeListEndEvent", &Trader::TradeListEndEvent)
        .Field("NextTradeSectionEvent", &Trader::NextTradeSectionEvent);
    DescribeSaveable(type);
    type.Operation("Trade", &Trader::Trade);
}

} // namespace Trade
