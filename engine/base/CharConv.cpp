/*
 * Reads and writes floating-point text through the C library, with results shaped like those of
 * from_chars and to_chars. Read screens out forms that strtold accepts and from_chars does not;
 * Write finds a short text by reading each attempt back.
 */
#include "engine/base/CharConv.hpp"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>

namespace Engine::PortableCharConv {

namespace {

template <class Real> std::from_chars_result Read(const char* first, const char* last, Real& value) {
    const std::from_chars_result refused{first, std::errc::invalid_argument};
    // The empty range is tested first, since *first must not be read then.
    if (first == last || *first == '+' || std::isspace(static_cast<unsigned char>(*first))) return refused;
    const char* digits = first + (*first == '-' ? 1 : 0);
    if (digits == last) return refused;
    if (last - digits >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        value = *first == '-' ? Real(-0.0) : Real(0); // from_chars reads the "0" and stops at the 'x'
        return {digits + 1, std::errc{}};
    }
    std::string text(first, last); // strtod needs the terminating zero
    char* end = nullptr;
    errno = 0;
    long double read = std::strtold(text.c_str(), &end);
    if (end == text.c_str()) return refused;
    const char* stop = first + (end - text.c_str());
    auto narrowed = static_cast<Real>(read);
    // "1e40" read as float is finite as a long double but infinite once narrowed, so it is out of
    // range; a written-out "inf" is infinite in both and passes.
    bool tooLarge = std::isinf(narrowed) && !std::isinf(read);
    bool tooSmall = read != 0 && narrowed == 0;
    // `value` stays untouched here, yet the pointer is past the whole number, so the caller can
    // skip it.
    if (errno == ERANGE || tooLarge || tooSmall) return {stop, std::errc::result_out_of_range};
    value = narrowed;
    return {stop, std::errc{}};
}

} // namespace

std::from_chars_result FromChars(const char* first, const char* last, float& value) { return Read(first, last, value); }

std::from_chars_result FromChars(const char* first, const char* last, double& value) {
    return Read(first, last, value);
}

namespace {

// Tries 1, 2, ... significant digits up to `most`, which always reads back the same.
template <class Real> std::to_chars_result Write(char* first, char* last, Real value, int most) {
    char text[48];
    int length = 0;
    // 1.5f gives "2" at one digit, which reads back wrong, then "1.5", which ends the loop. NaN
    // never equals itself and uses every try.
    for (int digits = 1; digits <= most; ++digits) {
        length = std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        Real back;
        if constexpr (std::is_same_v<Real, float>) back = std::strtof(text, nullptr);
        else back = std::strtod(text, nullptr);
        if (back == value) break;
    }
    // The length leaves out the terminating zero, which is not copied either.
    if (length < 0 || length > last - first) return {last, std::errc::value_too_large};
    std::memcpy(first, text, static_cast<std::size_t>(length));
    return {first + length, std::errc{}};
}

} // namespace

std::to_chars_result ToChars(char* first, char* last, float value) { return Write(first, last, value, 9); }

std::to_chars_result ToChars(char* first, char* last, double value) { return Write(first, last, value, 17); }

} // namespace Engine::PortableCharConv
