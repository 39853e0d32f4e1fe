#include "engine/base/JsonText.hpp"

#include "engine/base/CharConv.hpp"

#include <charconv>
#include <cmath>

namespace Engine::JsonText {

namespace {

void AppendEscape(std::string& out, std::uint32_t unit) {
    static const char digits[] = "0123456789abcdef";
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) out += digits[(unit >> shift) & 0xf];
}

// The code point of the UTF-8 sequence at text[i] and its length, or length 0 when it is not one.
std::pair<std::uint32_t, std::size_t> DecodeUtf8(std::string_view text, std::size_t i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(i);
    std::size_t length = lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc0 ? 2 : 0;
    if (length == 0 || lead >= 0xf8 || i + length > text.size()) return {0, 0};
    // Keeps the payload bits of the lead byte: the mask is 0x1f for two bytes, 0x0f for three and
    // 0x07 for four.
    std::uint32_t point = lead & (0x7f >> length);
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xc0) != 0x80) return {0, 0};
        point = (point << 6) | (byte(i + k) & 0x3f);
    }
    // Indexed by length, this refuses overlong forms: the bytes c0 80 decode to 0, below the 0x80
    // that two bytes must reach.
    static const std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    bool valid = point >= smallest[length] && point <= 0x10ffff && !(point >= 0xd800 && point <= 0xdfff);
    return valid ? std::pair{point, length} : std::pair<std::uint32_t, std::size_t>{0, 0};
}

} // namespace

void AppendInt(std::string& out, std::int64_t value) {
    // The longest value, the smallest 64-bit integer, takes 20 characters with its sign, so the
    // conversion cannot run out of room.
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

namespace {
template <class Real> void AppendReal(std::string& out, Real value) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char buffer[40];
    auto result = Engine::ToChars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}
} // namespace

void AppendFloat(std::string& out, float value) { AppendReal(out, value); }

void AppendDouble(std::string& out, double value) { AppendReal(out, value); }

void AppendString(std::string& out, std::string_view text) {
    out += '"';
    for (std::size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            if (c == '"') out += "\\\"";
            else if (c == '\\') out += "\\\\";
            else if (c == '\n') out += "\\n";
            else if (c == '\t') out += "\\t";
            else if (c == '\r') out += "\\r";
            else if (c < 0x20 || c == 0x7f) AppendEscape(out, c);
            else out += static_cast<char>(c);
            ++i;
            continue;
        }
        auto [point, length] = DecodeUtf8(text, i);
        if (length == 0) {
            // Only this one byte is consumed, so a valid sequence starting right after it is still
            // decoded.
            AppendEscape(out, c);
            ++i;
            continue;
        }
        if (point >= 0x10000) {
            point -= 0x10000;
            AppendEscape(out, 0xd800 + (point >> 10));
            AppendEscape(out, 0xdc00 + (point & 0x3ff));
        } else {
            AppendEscape(out, point);
        }
        i += length;
    }
    out += '"';
}

} // namespace Engine::JsonText
