#pragma once
// A colour with red, green, blue and alpha in 0..1 (data may hold values
// outside that range for over-bright tints; nothing clamps them).
namespace Engine {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    friend bool operator==(const Color&, const Color&) = default;
};

} // namespace Engine
