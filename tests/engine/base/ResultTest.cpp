/*
 * Checks a type that holds either a value or the text of a failure. Its truth tells which one it
 * is, Error() gives the text, and asking for a value that is not there throws std::logic_error.
 * The helpers return plain values, Failure or FailureOf and rely on the conversion to Result, as
 * ordinary callers would. A failure may also carry a kind from an enum beside its text.
 */
#include "engine/base/Result.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace {

// Subtracting '0' turns the character into its number, so '7' gives 7 and '0' gives 0, the value
// that reads as false in the first test.
Engine::Result<int> ParseDigit(char c) {
    if (c < '0' || c > '9') return Engine::Failure{std::string("settings.json:3: '") + c + "' is not a digit"};
    return c - '0';
}

Engine::Result<void> Check(bool good) {
    if (!good) return Engine::Failure{"camp.json: no hero"};
    // Empty braces build the success of a Result<void>, which has no value to give.
    return {};
}

} // namespace

TEST(Result, AValueIsSuccessWithNoError) {
    auto digit = ParseDigit('7');
    ASSERT_TRUE(digit);
    EXPECT_EQ(*digit, 7);
    EXPECT_EQ(digit.Value(), 7);
    EXPECT_TRUE(digit.Error().empty());

    // A value that reads as false (zero, an empty path) is still a success.
    auto zero = ParseDigit('0');
    EXPECT_TRUE(zero);
    EXPECT_EQ(*zero, 0);
}

TEST(Result, AFailureKeepsItsTextAndRefusesItsValue) {
    auto digit = ParseDigit('x');
    EXPECT_FALSE(digit);
    EXPECT_EQ(digit.Error(), "settings.json:3: 'x' is not a digit");
    EXPECT_THROW((void)digit.Value(), std::logic_error);
    EXPECT_THROW((void)*digit, std::logic_error);
}

TEST(Result, AFailureWithoutATextStillSaysItFailed) {
    Engine::Result<int> number = Engine::Failure{""};
    EXPECT_FALSE(number);
    // A success has an empty Error(), so an empty failure text must be replaced by something or
    // the two would read alike.
    EXPECT_FALSE(number.Error().empty());
    Engine::Result<void> done = Engine::Failure{""};
    EXPECT_FALSE(done);
    EXPECT_FALSE(done.Error().empty());
}

TEST(Result, MoveOnlyValuesAreMovedOut) {
    Engine::Result<std::unique_ptr<int>> held = std::make_unique<int>(4);
    ASSERT_TRUE(held);
    // A unique_ptr cannot be copied. Only calling Value() on the moved result lets the pointer
    // leave it.
    std::unique_ptr<int> taken = std::move(held).Value();
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(*taken, 4);
}

TEST(Result, VoidIsSuccessOrAReason) {
    auto good = Check(true);
    EXPECT_TRUE(good);
    EXPECT_TRUE(good.Error().empty());
    auto bad = Check(false);
    EXPECT_FALSE(bad);
    EXPECT_EQ(bad.Error(), "camp.json: no hero");
}

namespace {

enum class Unread { Missing, Damaged };

Engine::Result<std::string, Unread> ReadSave(int state) {
    if (state == 0) return Engine::FailureOf<Unread>{Unread::Missing, "save.data: does not exist"};
    // The text is left empty on purpose, so that the test sees it filled in for failures with a
    // kind too.
    if (state == 1) return Engine::FailureOf<Unread>{Unread::Damaged, ""};
    return std::string("saved");
}

} // namespace

TEST(Result, AFailureOfAKindKeepsItsKindBesideItsText) {
    struct Case {
        int state;
        Unread kind;
    } cases[] = {{0, Unread::Missing}, {1, Unread::Damaged}};
    for (const Case& c : cases) {
        auto read = ReadSave(c.state);
        // Kind() throws on a success, so the test must stop here if the read did not fail.
        ASSERT_FALSE(read);
        EXPECT_EQ(read.Kind(), c.kind);
        EXPECT_FALSE(read.Error().empty()) << "a kind is no excuse for a failure without a text";
        EXPECT_THROW((void)read.Value(), std::logic_error);
    }
    EXPECT_EQ(ReadSave(0).Error(), "save.data: does not exist");

    auto saved = ReadSave(2);
    ASSERT_TRUE(saved);
    EXPECT_EQ(*saved, "saved");
    EXPECT_THROW((void)saved.Kind(), std::logic_error) << "a success has no kind of failure";
}

TEST(Result, ValueOrGivesTheValueOrTheFallback) {
    EXPECT_EQ(ParseDigit('4').ValueOr(-1), 4);
    EXPECT_EQ(ParseDigit('x').ValueOr(-1), -1);
    EXPECT_EQ(ReadSave(0).ValueOr("none"), "none");
}
