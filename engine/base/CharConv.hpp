#pragma once
// std::from_chars and std::to_chars for every number type. The libc++ of the
// WebAssembly toolchain has them for integers only; there the portable forms
// below serve floating-point numbers. They are built everywhere, so that the
// desktop tests hold them to the standard library's results.
#include <charconv>
#include <system_error>
#include <type_traits>

namespace Engine {

namespace PortableCharConv {
// Reads what from_chars reads (no leading blanks, no '+', no hex) with strtod
// in the "C" locale; out of range leaves `value` as it was.
std::from_chars_result FromChars(const char* first, const char* last, float& value);
std::from_chars_result FromChars(const char* first, const char* last, double& value);
// The fewest significant digits that read back to the same float (double).
std::to_chars_result ToChars(char* first, char* last, float value);
std::to_chars_result ToChars(char* first, char* last, double value);
} // namespace PortableCharConv

#if defined(__cpp_lib_to_chars)
inline constexpr bool kStandardFloatCharConv = true;
#else
inline constexpr bool kStandardFloatCharConv = false;
#endif

template <class Number> std::from_chars_result FromChars(const char* first, const char* last, Number& value) {
    if constexpr (std::is_floating_point_v<Number> && !kStandardFloatCharConv)
        return PortableCharConv::FromChars(first, last, value);
    else return std::from_chars(first, last, value);
}

template <class Real> std::to_chars_result ToChars(char* first, char* last, Real value) {
    static_assert(std::is_floating_point_v<Real>);
#if defined(__cpp_lib_to_chars)
    return std::to_chars(first, last, value);
#else
    return PortableCharConv::ToChars(first, last, value);
#endif
}

} // namespace Engine
