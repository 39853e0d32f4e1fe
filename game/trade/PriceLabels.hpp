#pragma once
// How prices read on labels: the plain decimal price, and the half price
// under the advert badge (integer division, truncated toward zero).
#include "engine/ui/Text.hpp"

#include <cstdint>
#include <string>

namespace Trade {

inline std::string PriceText(std::int32_t price) { return std::to_string(price); }

// A label that is missing is skipped.
inline void ShowPrices(std::int32_t price, Engine::Text* full, Engine::Text* half) {
    if (full) full->SetText(PriceText(price));
    if (half) half->SetText(PriceText(price / 2));
}

} // namespace Trade
