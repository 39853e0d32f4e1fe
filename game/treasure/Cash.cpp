#include "game/treasure/Cash.hpp"

#include "engine/core/Log.hpp"
#include "engine/scene/TypeBuilder.hpp"

#include <limits>

void CashData::Describe(Engine::TypeBuilder<CashData>& type) { type.Field("amount", &CashData::amount); }

void Cash::Describe(Engine::TypeBuilder<Cash>& type) {
    type.Field("Icon", &Cash::Icon);
    DescribeSaveable(type);
    type.Property("amount", static_cast<std::int32_t (Cash::*)()>(&Cash::amount),
                  static_cast<void (Cash::*)(std::int32_t)>(&Cash::amount));
}

std::int32_t Cash::amount() {
    Registrate();
    return _Data.amount;
}

void Cash::amount(std::int32_t value) {
    _Data.amount = value;
    Registrate();
}

void Cash::PayIn(std::int32_t coins, std::string_view from) {
    const std::int32_t now = amount();
    const std::int32_t room = std::numeric_limits<std::int32_t>::max() - now;
    amount(coins > room ? std::numeric_limits<std::int32_t>::max() : now + coins);
    Engine::Log::Info("cash: +" + std::to_string(coins) + " from " + std::string(from));
}

void Cash::Spend(std::int32_t price, std::string_view on) {
    amount(amount() - price);
    Engine::Log::Info("cash: -" + std::to_string(price) + " for " + std::string(on));
}
