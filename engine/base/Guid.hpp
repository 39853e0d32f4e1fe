#pragma once
// A 128-bit identifier. Its text form is 32 lowercase hexadecimal digits in
// groups of 8, 4, 4, 4 and 12 joined by hyphens; the all-zero GUID means none.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>

namespace Engine {

class Guid {
public:
    constexpr Guid() = default;
    explicit constexpr Guid(const std::array<std::uint8_t, 16>& bytes) : bytes_(bytes) {}

    // Accepts the 36-character hyphenated form and the 32 digits without
    // hyphens, in either case; nullopt for any other text.
    static std::optional<Guid> Parse(std::string_view text);
    // A random (version 4) GUID.
    static Guid Generate(std::mt19937_64& random);

    std::string ToString() const;
    bool IsEmpty() const { return bytes_ == std::array<std::uint8_t, 16>{}; }
    const std::array<std::uint8_t, 16>& Bytes() const { return bytes_; }

    friend bool operator==(const Guid&, const Guid&) = default;

private:
    std::array<std::uint8_t, 16> bytes_{};
};

} // namespace Engine

template <> struct std::hash<Engine::Guid> {
    std::size_t operator()(const Engine::Guid& guid) const noexcept {
        // 64-bit FNV-1a, folded where size_t is narrower (32 bits in WebAssembly).
        std::uint64_t hash = 1469598103934665603ull;
        for (std::uint8_t byte : guid.Bytes()) hash = (hash ^ byte) * 1099511628211ull;
        if constexpr (sizeof(std::size_t) < sizeof(hash)) hash ^= hash >> 32;
        return static_cast<std::size_t>(hash);
    }
};
