/*
 * Tests the bounds, the spread and the repeatability of the random generator. Range chooses its
 * rule by the type of its arguments: floats may reach both ends, while integers stop short of the
 * upper one.
 */
#include "engine/core/Random.hpp"
#include "engine/core/World.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

using Engine::Random;

namespace {

TEST(Random, FloatRangesStayWithinBothBounds) {
    Random random(3);
    // Both start beyond the opposite end of the range, so the first value drawn replaces them.
    float lowest = 100, highest = -100;
    for (int i = 0; i < 10000; ++i) {
        float value = random.Range(-2.5f, 7.25f);
        ASSERT_GE(value, -2.5f);
        ASSERT_LE(value, 7.25f);
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
        float unit = random.Value();
        ASSERT_GE(unit, 0.0f);
        ASSERT_LE(unit, 1.0f);
        float reversed = random.Range(3.0f, 1.0f);
        ASSERT_GE(reversed, 1.0f);
        ASSERT_LE(reversed, 3.0f);
    }
    // The range is 9.75 wide, so with an even spread about 100 of the 10000 values fall within 0.1
    // of each end.
    EXPECT_LT(lowest, -2.4f) << "the whole range is used";
    EXPECT_GT(highest, 7.15f);
    EXPECT_EQ(random.Range(5.0f, 5.0f), 5.0f);
}

TEST(Random, IntegerRangesExcludeTheUpperBound) {
    Random random(3);
    std::set<int> seen, negative;
    for (int i = 0; i < 3000; ++i) {
        seen.insert(random.Range(0, 3));
        negative.insert(random.Range(-2, 0));
        // The width of this range does not fit in an int, so subtracting the bounds as int would
        // overflow.
        int wide = random.Range(INT_MIN, INT_MAX);
        ASSERT_LT(wide, INT_MAX);
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
    EXPECT_EQ(negative, (std::set<int>{-2, -1}));
    // An empty or reversed range gives back its first argument.
    EXPECT_EQ(random.Range(5, 5), 5);
    EXPECT_EQ(random.Range(5, 4), 5);
}

TEST(Random, SameSeedRepeatsTheSameNumbers) {
    // Mixes float and integer draws, so the sequences match only if both kinds follow the seed.
    auto draw = [](Random& random) {
        std::vector<float> values;
        for (int i = 0; i < 8; ++i)
            values.push_back(random.Range(0.0f, 1.0f) + static_cast<float>(random.Range(0, 100)));
        return values;
    };
    Random a(42), b(42), c(43);
    auto first = draw(a);
    EXPECT_EQ(first, draw(b));
    EXPECT_NE(first, draw(c));
    a.Seed(42);
    EXPECT_EQ(draw(a), first);

    Engine::World one({.seed = 7}), two({.seed = 7});
    EXPECT_EQ(draw(one.GetRandom()), draw(two.GetRandom())) << "each world has its own seeded generator";
}

} // namespace
