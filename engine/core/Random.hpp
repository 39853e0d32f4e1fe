#pragma once
// The world's random numbers: one seedable generator, so runs repeat.
#include <cstdint>
#include <random>

namespace Engine {

class Random {
public:
    explicit Random(std::uint32_t seed = 1) : engine_(seed) {}
    void Seed(std::uint32_t seed) { engine_.seed(seed); }
    // A float in [min, max], both bounds included.
    float Range(float min, float max);
    // An integer in [min, max): the upper bound is excluded (min when max <= min).
    int Range(int min, int max);
    // A float in [0, 1], both bounds included.
    float Value();

private:
    std::mt19937 engine_;
};

} // namespace Engine
