/*
 * Checks the functions that append JSON values to a string: floats, strings and integers. Each
 * call adds to what the string already holds, so a fresh one is used wherever a single result is
 * compared. Finite floats must survive a round trip bit for bit, and string output must be pure
 * ASCII.
 */
#include "engine/base/JsonText.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <random>

using namespace Engine;

TEST(JsonText, FloatsTakeTheirShortestFormThatReadsBackBitForBit) {
    struct Case {
        float value;
        const char* text;
    } cases[] = {{0.0f, "0"},      {-0.0f, "-0"},
                 {1.5f, "1.5"},    {3.5f, "3.5"},
                 {1.25f, "1.25"},  {0.1f, "0.1"},
                 {250.0f, "250"},  {-7.75f, "-7.75"},
                 {1e-7f, "1e-07"}, {std::numeric_limits<float>::max(), "3.4028235e+38"}};
    for (auto& c : cases) {
        std::string out;
        JsonText::AppendFloat(out, c.value);
        EXPECT_EQ(out, c.text);
    }
    std::mt19937 random(3);
    for (int i = 0; i < 100000; ++i) {
        // Random bit patterns reach subnormals and extreme exponents that random decimal values
        // would rarely hit. The cast comes first because the generator's result type may be wider
        // than 32 bits, and bit_cast needs equal sizes.
        float value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        if (!std::isfinite(value)) continue;
        std::string out;
        JsonText::AppendFloat(out, value);
        float back = 0;
        std::from_chars(out.data(), out.data() + out.size(), back);
        // Comparing bits also tells -0 from 0, which compare equal as floats.
        ASSERT_EQ(std::bit_cast<std::uint32_t>(back), std::bit_cast<std::uint32_t>(value)) << out;
    }
}

TEST(JsonText, NonFiniteFloatsBecomeNull) {
    // JSON has no notation for infinity or NaN, so these cannot be read back as the value that was
    // written.
    for (float value : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                        std::numeric_limits<float>::quiet_NaN()}) {
        std::string out;
        JsonText::AppendFloat(out, value);
        EXPECT_EQ(out, "null");
    }
}

TEST(JsonText, StringsComeOutAsAsciiWithEverythingElseEscaped) {
    struct Case {
        std::string text;
        const char* json;
    } cases[] = {
        {"plain", R"("plain")"},
        {"q\"b\\s/", R"("q\"b\\s/")"},
        {"\n\t\r\x01\x7f", R"("\n\t\r\u0001\u007f")"},
        {"caf\xc3\xa9", R"("caf\u00e9")"},
        {"\xe2\x82\xac", R"("\u20ac")"},
        {"\xf0\x9f\x8c\xb2", R"("\ud83c\udf32")"},
        {"bad \xff byte", R"("bad \u00ff byte")"},
        {"cut \xe2\x82", R"("cut \u00e2\u0082")"},
        {"overlong \xc0\xaf", R"("overlong \u00c0\u00af")"},
        {std::string("nul\0x", 5), R"("nul\u0000x")"},
    };
    // Valid UTF-8 is decoded first, and code points above U+FFFF become a surrogate pair: U+1F332
    // less 0x10000 is 0xF332, which splits into d83c and df32. A byte that is not part of a valid
    // sequence is escaped by itself, so the cut-off sequence gives two escapes.
    for (auto& c : cases) {
        std::string out;
        JsonText::AppendString(out, c.text);
        EXPECT_EQ(out, c.json);
        // Without the cast, a signed char above 0x7f would be negative and pass the comparison.
        for (char ch : out) EXPECT_LT(static_cast<unsigned char>(ch), 0x80);
    }
}

TEST(JsonText, IntegersAreDecimal) {
    std::string out;
    // The smallest value has no positive counterpart in 32 bits, so it catches a writer that
    // negates before printing digits.
    JsonText::AppendInt(out, std::numeric_limits<std::int32_t>::min());
    out += ',';
    JsonText::AppendInt(out, 0);
    out += ',';
    JsonText::AppendInt(out, 42);
    EXPECT_EQ(out, "-2147483648,0,42");
}
