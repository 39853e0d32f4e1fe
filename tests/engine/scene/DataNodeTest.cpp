/*
 * Checks the JSON reader that the scene loader's errors depend on: each value keeps the line it
 * started on, and bad text raises a DataError with a line and a detail. Typed reads refuse the
 * wrong kind instead of converting it.
 */
#include "engine/scene/DataNode.hpp"

#include <gtest/gtest.h>

using namespace Engine;

TEST(DataNode, ValuesRememberTheLineTheyAreOn) {
    DataNode root = ParseData("{\n  \"a\": 1,\n  \"list\": [\n    true,\n    \"x\"\n  ],\n  \"n\": 2.5\n}\n");
    ASSERT_TRUE(root.IsObject());
    EXPECT_EQ(root.Line(), 1);
    EXPECT_EQ(root.Get("a").Line(), 2);
    EXPECT_EQ(root.Get("a").AsInteger(), 1);
    EXPECT_EQ(root.Get("list").Line(), 3);
    EXPECT_EQ(root.Get("list").Items()[0].Line(), 4);
    EXPECT_EQ(root.Get("list").Items()[1].AsText(), "x");
    EXPECT_EQ(root.Get("list").Items()[1].Line(), 5);
    EXPECT_EQ(root.Get("n").Line(), 7);
    EXPECT_EQ(root.Get("n").AsNumber(), 2.5);
    EXPECT_EQ(root.Members()[1].first, "list"); // file order
}

TEST(DataNode, ANumberAtTheEndOfALineKeepsItsLine) {
    // The 2 is ended by a line break, so a reader that takes its line after consuming that
    // character would report 3.
    DataNode root = ParseData("[1,\n2\n,3]");
    EXPECT_EQ(root.Items()[0].Line(), 1);
    EXPECT_EQ(root.Items()[1].Line(), 2);
    EXPECT_EQ(root.Items()[2].Line(), 3);
}

TEST(DataNode, BadTextIsRefusedWithItsLine) {
    struct Case {
        std::string text;
        int line;
        const char* part;
    };
    const Case cases[] = {
        {"{\"a\":\n" + std::string(100000, '[') + std::string(100000, ']') + "}", 2, "nested deeper than 256"},
        {"{\n\"a\": 1,\n\"b\": }", 3, "malformed JSON"},
        {"{\"a\": 1,\n\"a\": 2}", 2, "duplicate key \"a\""},
        {"[1, 2", 1, "malformed JSON"},
        {"", 1, "malformed JSON"},
        {"\n\n[1e999]", 3, "number overflow"},
        {"{} {}", 1, "malformed JSON"},
    };
    for (const Case& c : cases) {
        // Shortened because the first case is over 200,000 characters long.
        SCOPED_TRACE(c.text.substr(0, 40));
        try {
            ParseData(c.text);
            ADD_FAILURE() << "accepted";
        } catch (const DataError& error) {
            EXPECT_EQ(error.Line(), c.line);
            EXPECT_NE(error.Detail().find(c.part), std::string::npos) << error.Detail();
        }
    }
}

TEST(DataNode, NestingUpToTheLimitReads) {
    // Exactly the limit must be accepted; only deeper nesting is refused.
    const std::size_t levels = Engine::kDeepestData;
    EXPECT_NO_THROW(ParseData(std::string(levels, '[') + std::string(levels, ']')));
}

TEST(DataNode, ReadingTheWrongKindNamesWhatWasFound) {
    DataNode root = ParseData("{\"a\": \"text\", \"b\": 1.5}");
    try {
        root.Get("a").AsInteger();
        FAIL();
    } catch (const DataError& error) { EXPECT_EQ(error.Detail(), "expected an integer, found text"); }
    // The value 1.5 is a number but not whole, so it is refused and not rounded.
    EXPECT_THROW(root.Get("b").AsInteger(), DataError);
    // Get throws for a missing key, while Find returns null for callers that treat the key as
    // optional.
    EXPECT_THROW(root.Get("missing"), DataError);
    EXPECT_EQ(root.Find("missing"), nullptr);
    EXPECT_THROW(root.ExpectOnly({"a"}), DataError);
    EXPECT_NO_THROW(root.ExpectOnly({"a", "b"}));
}
