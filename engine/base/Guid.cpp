/*
 * Converts 16-byte identifiers to and from hexadecimal text and makes random ones. Parse and
 * ToString use the same byte order, first byte first, so the text ToString gives parses back to an
 * equal Guid.
 */
#include "engine/base/Guid.hpp"

namespace Engine {

namespace {
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool IsHyphenAt(std::size_t i) { return i == 8 || i == 13 || i == 18 || i == 23; }
} // namespace

std::optional<Guid> Guid::Parse(std::string_view text) {
    // The length alone selects the form, so hyphens are then required at exactly their four places
    // and refused elsewhere.
    const bool hyphenated = text.size() == 36;
    if (!hyphenated && text.size() != 32) return std::nullopt;
    std::array<std::uint8_t, 16> bytes{};
    std::size_t digit = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (hyphenated && IsHyphenAt(i)) {
            if (text[i] != '-') return std::nullopt;
            continue;
        }
        int value = HexValue(text[i]);
        if (value < 0) return std::nullopt;
        // The first digit of a pair fills the high half: "a7" gives 0xa0, then 0xa0 | 0x07 = 0xa7.
        // Both forms hold 32 digits, so the index ends at 15.
        bytes[digit / 2] = static_cast<std::uint8_t>(bytes[digit / 2] | (digit % 2 ? value : value << 4));
        ++digit;
    }
    return Guid(bytes);
}

Guid Guid::Generate(std::mt19937_64& random) {
    std::array<std::uint8_t, 16> bytes{};
    for (std::size_t i = 0; i < bytes.size(); i += 8) {
        std::uint64_t word = random();
        // Taken lowest byte first by shifting, so a given generator state yields the same Guid on
        // any byte order.
        for (std::size_t k = 0; k < 8; ++k) bytes[i + k] = static_cast<std::uint8_t>(word >> (8 * k));
    }
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0f) | 0x40); // version 4
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3f) | 0x80); // variant 1
    return Guid(bytes);
}

std::string Guid::ToString() const {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    for (std::size_t i = 0; i < bytes_.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
        text += digits[bytes_[i] >> 4];
        text += digits[bytes_[i] & 0xf];
    }
    return text;
}

} // namespace Engine
