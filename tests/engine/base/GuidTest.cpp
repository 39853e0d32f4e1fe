/*
 * Checks the text form of Guid in both directions and the generation of random ones. Parsing
 * accepts 32 hexadecimal digits in either case, with all four hyphens in their places or with
 * none, and printing gives the lowercase hyphenated form.
 */
#include "engine/base/Guid.hpp"

#include <gtest/gtest.h>

#include <set>

using Engine::Guid;

TEST(Guid, AcceptedFormsParseToTheSameValueAndPrintInLowercase) {
    const std::string canonical = "0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9";
    const char* forms[] = {
        "0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9", "0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9",
        "0a1B2c3D-4e5F-6071-8293-a4B5c6D7e8F9", "0a1b2c3d4e5f60718293a4b5c6d7e8f9",
        "0A1B2C3D4E5F60718293A4B5C6D7E8F9",
    };
    for (const char* form : forms) {
        auto guid = Guid::Parse(form);
        ASSERT_TRUE(guid) << form;
        EXPECT_EQ(guid->ToString(), canonical) << form;
        EXPECT_FALSE(guid->IsEmpty());
    }
}

TEST(Guid, AnyOtherTextIsNotAGuid) {
    // Several entries have the right length of 36, so counting characters is not enough: the kind
    // of separator, its position and each digit have to be checked as well.
    const char* texts[] = {
        "",
        "not a guid",
        "{0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9}",
        "0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f",   // one digit short
        "0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f90", // one digit long
        "0a1b2c3d-4e5f-6071-8293+a4b5c6d7e8f9",  // wrong separator
        "0a1b2c3d4-e5f-6071-8293-a4b5c6d7e8f9",  // hyphen out of place
        "0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8g9",  // not hexadecimal
        "0a1b2c3d 4e5f 6071 8293 a4b5c6d7e8f9",
        "0a1b2c3d4e5f60718293a4b5c6d7e8f",
    };
    for (const char* text : texts) EXPECT_FALSE(Guid::Parse(text)) << text;
}

TEST(Guid, TheAllZeroGuidMeansNone) {
    EXPECT_TRUE(Guid{}.IsEmpty());
    // The zero text parses successfully, so a caller that needs a real id must also ask IsEmpty.
    auto zero = Guid::Parse("00000000-0000-0000-0000-000000000000");
    ASSERT_TRUE(zero);
    EXPECT_TRUE(zero->IsEmpty());
    EXPECT_EQ(Guid{}.ToString(), "00000000-0000-0000-0000-000000000000");
}

TEST(Guid, GeneratedGuidsAreDistinctVersionFourGuids) {
    // The fixed seed makes each run generate the same thousand values.
    std::mt19937_64 random(7);
    std::set<std::string> seen;
    for (int i = 0; i < 1000; ++i) {
        std::string text = Guid::Generate(random).ToString();
        // Index 14 is the first digit of the third group (8 + 1 + 4 + 1), which holds the version.
        // Index 19 starts the fourth group, whose top two bits are 1 and 0 and so allow only 8, 9,
        // a or b.
        EXPECT_EQ(text[14], '4') << text;
        EXPECT_NE(std::string("89ab").find(text[19]), std::string::npos) << text;
        EXPECT_EQ(Guid::Parse(text)->ToString(), text);
        seen.insert(text);
    }
    EXPECT_EQ(seen.size(), 1000u);
}
