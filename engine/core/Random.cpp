#include "engine/core/Random.hpp"

namespace Engine {

float Random::Value() {
    // Dividing by the largest value makes both 0 and 1 reachable.
    return static_cast<float>(static_cast<double>(engine_()) / static_cast<double>(std::mt19937::max()));
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

int Random::Range(int min, int max) {
    if (max <= min) return min;
    std::uint32_t span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
    return min + static_cast<int>(engine_() % span);
}

} // namespace Engine
