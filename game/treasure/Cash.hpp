#pragma once
// The player's gold: one saved integer shared by everything that earns or
// spends it. Reading and writing the amount both mark the cash for saving.
// The store checks nothing: callers compare prices with the amount
// themselves, and earning is a read followed by a write.
#include "engine/scene/Asset.hpp"
#include "engine/scene/Event.hpp"
#include "game/persistence/Saveable.hpp"

#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {
template <class T> class TypeBuilder;
}

// The saved record (Cash::Data).
struct CashData {
    std::int32_t amount = 0; // the gold the player holds
    static void Describe(Engine::TypeBuilder<CashData>& type);
};

class Cash : public Engine::Asset, public Game::SaveLoadSystem::Saveable<Cash, CashData> {
public:
    static void Describe(Engine::TypeBuilder<Cash>& type);

    // Registers the cash, then returns the amount.
    std::int32_t amount();
    // Stores the amount, then registers the cash. No bounds, no event.
    void amount(std::int32_t value);
    // Coins paid in, stopping at the largest amount, and one line in the log
    // ("cash: +N from WHAT"); the books of a long run are kept from these lines.
    void PayIn(std::int32_t coins, std::string_view from);
    // A price paid ("cash: -N for WHAT").
    void Spend(std::int32_t price, std::string_view on);

    // Raised after every PayIn with the coins paid, for the on-screen "+N";
    // listeners are added in code (the cash outlives every scene, so they
    // remove themselves), it is neither scene data nor saved.
    Engine::Event<std::int32_t> PaidIn;

private:
    std::string Icon; // the currency's picture, for the designers; nothing reads it
};
