#pragma once
// A list of priced steps sold one after another (hero upgrades, hires,
// building stages). The cursor (how many steps were bought) is saved, so no
// step is sold twice across restarts. Listeners learn the step on offer
// before the first frame and after every purchase, and when the list is
// exhausted. The trader has no interface of its own: buttons and pads call
// Trade. Where what the steps did is saved nowhere else (a building's stage,
// a barrier it cleared), the trader can replay the bought steps at start.
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "engine/scene/Event.hpp"
#include "game/persistence/Saveable.hpp"

#include <cstdint>
#include <vector>

class Cash;

namespace Engine {
template <class T> class TypeBuilder;
}

namespace Trade {

// The saved record (Trader.Data).
struct TraderData {
    std::int32_t cursor = 0; // index of the step on offer = steps bought
    static void Describe(Engine::TypeBuilder<TraderData>& type);
};

class Trader : public Engine::Behaviour, public Game::SaveLoadSystem::Saveable<Trader, TraderData> {
public:
    // One priced step of the list.
    struct TradeSection {
        Engine::Ref<Cash> Storage; // the store charged
        std::int32_t Price = 0;
        Engine::Event<> Action; // what the step does when bought

        // Charges (when `requireItems`) and runs Action; false when the store cannot pay.
        bool TryDoAction(bool requireItems);
        // The store holds at least Price (a store that is missing holds nothing).
        bool CheckAmount() const;
        void Buy();

        static void Describe(Engine::TypeBuilder<TradeSection>& type);
    };

    std::vector<TradeSection> TradingList;
    Engine::Event<const TradeSection&> InitEvent;             // before the first frame: the step on offer
    Engine::Event<> TradeListEndEvent;                        // no step is left
    Engine::Event<const TradeSection&> NextTradeSectionEvent; // after a purchase: the new step on offer
    // Before the first frame, run the Action of every step bought in an
    // earlier run again (uncharged, in order), so that what the steps built
    // stands again.
    bool ReplayBoughtSteps = false;
    // For the sounds: a paid purchase went through; a paid purchase was
    // refused because the store could not pay (a tap on a line the player cannot afford).
    Engine::Event<> PurchasedEvent;
    Engine::Event<> RefusedEvent;

    // Replays the bought steps when asked to, then announces the step on
    // offer, or the end of the list.
    void Start() override;
    // Buys the step at the cursor: charged first when `requireCash`, given
    // otherwise. The order is fixed: charge, the step's Action, the cursor
    // advances and is marked for saving, then the next-step or end hook.
    void Trade(bool requireCash);
    // The step on offer; only while the list is not exhausted.
    const TradeSection& GetCurentTradeSection() const;
    bool IsExhausted() const { return listCursor() >= static_cast<std::int64_t>(TradingList.size()); }

    // A saved cursor below 0 is refused (the trader keeps the step it offers): what is wrong, or empty.
    static std::string CheckData(const TraderData& record);

    static void Describe(Engine::TypeBuilder<Trader>& type);

private:
    void ReplayBought();
    std::int32_t listCursor() const { return _Data.cursor; }
    void listCursor(std::int32_t value) {
        _Data.cursor = value;
        Registrate();
    }
};

} // namespace Trade
