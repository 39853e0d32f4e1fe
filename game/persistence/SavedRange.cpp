/*
 * Checks saved numbers against fixed ranges and answers with a message naming the field, the value
 * and the limits, or with an empty string.
 */
#include "game/persistence/SavedRange.hpp"

#include "engine/base/JsonText.hpp"

#include <string_view>

namespace Game::SaveLoadSystem {

namespace {

struct Range {
    float lowest = 0;
    float largest = 0;
    bool lowestAllowed = true; // false: the value must lie above `lowest`
};

std::string Outside(std::string_view field, float value, Range range) {
    // Comparisons with NaN are false, so NaN reaches the message on either path.
    const bool aboveLowest = range.lowestAllowed ? value >= range.lowest : value > range.lowest;
    if (aboveLowest && value <= range.largest) return "";
    std::string text = "field \"" + std::string(field) + "\" holds ";
    Engine::JsonText::AppendFloat(text, value);
    text += range.lowestAllowed ? ", outside " : ", outside above ";
    Engine::JsonText::AppendFloat(text, range.lowest);
    Engine::JsonText::AppendFloat(text += " to ", range.largest);
    return text;
}

} // namespace

std::string OutsideWalkingRow(float speed, float animationSpeed) {
    // The speed goes first, and its message alone is returned when both fail; 0 is refused because
    // 0 > 0 is false.
    std::string wrong = Outside("currentStat.speed", speed, {0, 100, false});
    return wrong.empty() ? Outside("currentStat.animationSpeed", animationSpeed, {0, 20, true}) : wrong;
}

} // namespace Game::SaveLoadSystem
