#include "game/treasure/Cash.hpp"

#include "engine/scene/TypeBuilder.hpp"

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
