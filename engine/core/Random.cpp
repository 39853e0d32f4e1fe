#include "engine/core/Random.hpp"

#include <algorithm>

namespace Engine {

float Random::Value() {
    // Dividing by the largest value makes both 0 and 1 reachable.
    return static_cast<float>(static_cast<double>(engine_()) / static_cast<double>(std::mt19937::max()));
}

float Random::Range(float min, float max) {
    // Rounding of min + (max - min) * 1 could step just past max.
    float value = min + (max - min) * Value();
    return std::clamp(value, std::min(min, max), std::max(min, max));
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Our own mapping instead of a standard distribution, whose results differ
    // between standard libraries: a seed must give the same run everywhere.
    // Draws below `threshold` are redrawn so that every value is equally likely.
    std::uint32_t span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
    std::uint32_t threshold = (0u - span) % span;
    std::uint32_t draw = engine_();
    while (draw < threshold) draw = engine_();
    return static_cast<int>(static_cast<std::int64_t>(min) + draw % span);
}

} // namespace Engine
