#include "game/treasure/Cash.hpp"

#include "engine/base/Log.hpp"
#include "engine/scene/TypeBuilder.hpp"

#include <algorithm>
#include <cstdio>
#include <limits>

void CashData::Describe(Engine::TypeBuilder<CashData>& type) { type.Field("amount", &CashData::amount); }

void Cash::Describe(Engine::TypeBuilder<Cash>& type) {
    type.Field("Icon", &Cash::Icon);
    DescribeSaveable(type);
    // The casts pick the getter and the setter from the two overloads named amount.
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

namespace {

// "cash: +30 from a chest", written into a buffer on the stack: payments come
// every few seconds of play, and a frame allocates nothing.
void SayChange(char sign, std::int32_t value, std::string_view word, std::string_view what) {
    char line[256];
    int length = std::snprintf(line, sizeof line, "cash: %c%d %.*s %.*s", sign, static_cast<int>(value),
                               static_cast<int>(word.size()), word.data(), static_cast<int>(what.size()), what.data());
    if (length < 0) return;
    // snprintf returns the length it wanted, even when the text was cut: for 300 only 255
    // characters are in the buffer, hence the cap.
    Engine::Log::Info(std::string_view(line, std::min(static_cast<std::size_t>(length), sizeof line - 1)));
}

} // namespace

void Cash::PayIn(std::int32_t coins, std::string_view from) {
    // Summed wide: the room left below the largest amount overflows itself when the cash is in debt.
    const std::int64_t total = std::int64_t{amount()} + coins;
    amount(static_cast<std::int32_t>(std::clamp<std::int64_t>(total, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max())));
    SayChange('+', coins, "from", from);
    PaidIn.Invoke(coins);
}

void Cash::Spend(std::int32_t price, std::string_view on) {
    amount(amount() - price);
    SayChange('-', price, "for", on);
}
