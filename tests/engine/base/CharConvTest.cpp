// The portable number conversions the browser build uses must read and write
// exactly as the standard library does on the desktop, so that a save file
// reads the same in both.
#include "engine/base/CharConv.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace {

// Runs the same text through std::from_chars and the portable reader and demands the same error
// code, the same stopping point and the same value. The standard library is the reference, so no
// expected numbers are written down.
template <class Real> void ExpectSameReading(const std::string& text) {
    // Both results start at 7, a value that none of the texts spells, so a reader that writes to
    // its output on failure is noticed.
    Real expected = Real(7), actual = Real(7);
    const char* first = text.data();
    const char* last = first + text.size();
    auto standard = std::from_chars(first, last, expected);
    auto portable = Engine::PortableCharConv::FromChars(first, last, actual);
    EXPECT_EQ(portable.ec, standard.ec) << '"' << text << '"';
    // The stopping point matters as much as the value: for "1.5abc" both must stop at offset 3,
    // and callers can use that to find trailing text.
    EXPECT_EQ(portable.ptr - first, standard.ptr - first) << '"' << text << '"';
    // NaN is left out because it never equals itself. The sign is compared separately because -0
    // == 0 holds, so equality alone would accept a lost minus.
    if (standard.ec == std::errc{} && !std::isnan(expected)) {
        EXPECT_EQ(actual, expected) << '"' << text << '"';
        EXPECT_EQ(std::signbit(actual), std::signbit(expected)) << '"' << text << '"';
    }
    if (standard.ec != std::errc{}) { EXPECT_EQ(actual, Real(7)) << "a refused \"" << text << "\" changes nothing"; }
}

// Each text is read both as float and as double, so the same entry can test different limits:
// "1e39" overflows a float but is an ordinary double, and "1e-40" is a subnormal float. Others
// check where reading stops: "0x10" yields 0 and stops at the x, "1e" yields 1 and stops before
// the e, and "+1" and " 1" are refused, since std::from_chars takes neither a plus sign nor
// leading space.
const char* const kTexts[] = {"1.5",
                              "-0.25",
                              "0",
                              "-0",
                              "1e10",
                              "2.5E-3",
                              "3.4028235e38",
                              "1e39",
                              "1e-50",
                              "1e-40",
                              "1.7976931348623157e308",
                              "1e400",
                              ".5",
                              "5.",
                              "1.5abc",
                              "12,5",
                              "inf",
                              "-infinity",
                              "nan",
                              "abc",
                              "",
                              "-",
                              "+1",
                              " 1",
                              "0x10",
                              "-0x1p3",
                              "1e",
                              "1e+",
                              "00012",
                              "123456789012345678901234567890"};

} // namespace

TEST(CharConv, PortableReadingOfFloatsMatchesTheStandardLibrary) {
    for (const char* text : kTexts) ExpectSameReading<float>(text);
}

TEST(CharConv, PortableReadingOfDoublesMatchesTheStandardLibrary) {
    for (const char* text : kTexts) ExpectSameReading<double>(text);
}

template <class Real> void ExpectShortestWriting(Real value) {
    char portable[40], standard[40];
    auto written = Engine::PortableCharConv::ToChars(portable, portable + sizeof portable, value);
    ASSERT_EQ(written.ec, std::errc{}) << value;
    // The conversion writes no terminating zero, so the text is cut at the returned end pointer.
    std::string text(portable, written.ptr);
    Real back = 0;
    // The standard reader is used here and not the portable one, so that matching mistakes in the
    // portable writer and reader cannot cancel out.
    auto read = std::from_chars(text.data(), text.data() + text.size(), back);
    EXPECT_EQ(read.ec, std::errc{}) << text;
    EXPECT_EQ(back, value) << text;
    EXPECT_EQ(std::signbit(back), std::signbit(value)) << text;
    // As short as the standard's shortest form, give or take the exponent's spelling.
    auto shortest = std::to_chars(standard, standard + sizeof standard, value);
    // Counts the significant digits before any exponent, skipping sign, point and leading zeros
    // but counting trailing zeros. "0.25" gives 2 and "1e+10" gives 1, while "10000000000" gives
    // 11.
    auto digits = [](std::string_view s) {
        std::size_t end = s.find_first_of("eE");
        std::string_view mantissa = s.substr(0, end);
        std::size_t count = 0;
        bool leading = true;
        for (char c : mantissa) {
            if (c < '0' || c > '9') continue;
            if (leading && c == '0') continue;
            leading = false;
            ++count;
        }
        return count;
    };
    // Zero has no significant digit by this count, so the bound is raised to at least 1.
    EXPECT_LE(digits(text), std::max<std::size_t>(1, digits(std::string_view(standard, shortest.ptr)))) << text;
}

TEST(CharConv, PortableWritingOfFloatsReadsBackTheSameWithNoMoreDigits) {
    const float values[] = {0.0f,  -0.0f,         1.0f,   0.1f,   -2.5f,       1.0f / 3, 123456.7f,
                            1e10f, 3.4028235e38f, 1e-38f, 1e-45f, 16777216.0f, 0.3f,     2.0f / 3};
    for (float value : values) ExpectShortestWriting(value);
}

TEST(CharConv, PortableWritingOfDoublesReadsBackTheSameWithNoMoreDigits) {
    // The last literal is 2^53 + 1, which a double cannot hold; it is rounded to 9007199254740992
    // before the test sees it. 5e-324 is the smallest positive double.
    const double values[] = {0.0,       -0.0,  1.0,    0.1, 1.0 / 3, 4000.02,          28800.0,
                             86400.001, 1e300, 5e-324, 0.3, 2.0 / 3, 123456789.123456, 9007199254740993.0};
    for (double value : values) ExpectShortestWriting(value);
}

TEST(CharConv, PortableWritingRefusesABufferTooSmall) {
    char small[3];
    // A third needs about ten characters as a float, far more than three, so the writer has to
    // report the shortage instead of running past the end.
    auto written = Engine::PortableCharConv::ToChars(small, small + sizeof small, 1.0f / 3);
    EXPECT_EQ(written.ec, std::errc::value_too_large);
}
