/*
 * Checks text handling from raw bytes to placed glyphs: UTF-8 decoding first, then baking,
 * measuring and layout with a real font, and last the errors of fonts that fail to load. The
 * layout tests share one baked atlas, fetched in SetUp, and read it without changing it. Sizes are
 * in units of the font size, with y growing upwards from the top of the text block.
 */
#include "engine/graphics/FontAtlas.hpp"

#include "tests/engine/graphics/GraphicsTestSupport.hpp"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Engine;

namespace {

TEST(NextCodepoint, DecodesUtf8AndReadsMalformedBytesAsReplacement) {
    struct Case {
        const char* what;
        std::string text;
        char32_t first;
        std::size_t consumed;
    };
    // A malformed sequence consumes one byte, whatever length its lead byte promised, so decoding
    // picks up again at the very next byte. In "broken by ascii" the position stops at 1 and the Z
    // is still there to be read as a character of its own.
    const Case cases[] = {
        {"ascii", "A", U'A', 1},
        {"two bytes", "\xC3\xA9", U'é', 2},
        {"three bytes", "\xE2\x82\xAC", U'€', 3},
        {"four bytes", "\xF0\x9F\x98\x80", U'\U0001F600', 4},
        {"overlong slash", "\xC0\xAF", 0xFFFD, 1},
        {"cut short", "\xE2\x82", 0xFFFD, 1},
        {"lone continuation", "\x80", 0xFFFD, 1},
        {"surrogate", "\xED\xA0\x80", 0xFFFD, 1},
        {"broken by ascii", "\xE2Z\xAC", 0xFFFD, 1},
    };
    for (const Case& c : cases) {
        std::size_t position = 0;
        EXPECT_EQ(NextCodepoint(c.text, position), c.first) << c.what;
        EXPECT_EQ(position, c.consumed) << c.what;
    }
}

// The atlas belongs to TestFont, so the fixture holds a plain pointer and never frees it. A null
// font fails the ASSERT in SetUp, and the test body is then skipped.
class FontAtlasTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        font = TestSupport::TestFont(&error);
        ASSERT_NE(font, nullptr) << error;
    }
    std::vector<GlyphQuad> Lay(std::string_view text, float alignment = 0) const {
        std::vector<GlyphQuad> glyphs;
        font->Layout(text, alignment, glyphs);
        return glyphs;
    }
    const FontAtlas* font = nullptr;
};

TEST_F(FontAtlasTest, BakesVisibleGlyphsIntoTheAtlas) {
    ASSERT_EQ(font->Pixels().size(), static_cast<std::size_t>(font->Width()) * font->Height());
    EXPECT_GT(std::count_if(font->Pixels().begin(), font->Pixels().end(), [](std::uint8_t p) { return p > 128; }),
              10000);
    std::vector<GlyphQuad> glyphs = Lay("A");
    ASSERT_EQ(glyphs.size(), 1u);
    const GlyphQuad& a = glyphs.front();
    // The letter stands on the baseline, below the top of the block, about one unit tall at most.
    EXPECT_NEAR(a.min.y, -font->Ascent(), 0.02f);
    EXPECT_LT(a.max.y, 0);
    EXPECT_GT(a.max.y - a.min.y, 0.5f);
    EXPECT_LT(a.uvMin.x, a.uvMax.x);
    EXPECT_LT(a.uvMin.y, a.uvMax.y);
}

TEST_F(FontAtlasTest, LinesStackDownwardsAndAlignOnTheirOwnWidth) {
    TextExtent extent = font->Measure("WWWW\nii");
    EXPECT_EQ(extent.lines, 2);
    EXPECT_NEAR(extent.width, font->Measure("WWWW").width, 1e-5f);
    // The first line counts as one unit and the second adds one line height.
    EXPECT_NEAR(extent.height, 1 + font->LineHeight(), 1e-5f);

    for (float alignment : {0.0f, 0.5f, 1.0f}) {
        std::vector<GlyphQuad> glyphs = Lay("WWWW\nii", alignment);
        ASSERT_EQ(glyphs.size(), 6u);
        // Four quads for the W's and two for the i's make six, as the line break yields none.
        // Glyphs 0 and 4 both stand on their baselines, so the difference of their lower edges is
        // the line step.
        float secondBaselineDrop = glyphs[4].min.y - glyphs[0].min.y;
        EXPECT_NEAR(secondBaselineDrop, -font->LineHeight(), 0.05f);
        // Each line's middle sits where the alignment says, within the glyphs' side bearings.
        float wide = 0.5f * (glyphs[0].min.x + glyphs[3].max.x);
        float narrow = 0.5f * (glyphs[4].min.x + glyphs[5].max.x);
        float wideWidth = font->Measure("WWWW").width, narrowWidth = font->Measure("ii").width;
        EXPECT_NEAR(wide, (0.5f - alignment) * wideWidth, 0.08f) << "alignment " << alignment;
        EXPECT_NEAR(narrow, (0.5f - alignment) * narrowWidth, 0.08f) << "alignment " << alignment;
    }
}

TEST_F(FontAtlasTest, CharactersNotBakedShowAsQuestionMarksAndControlsTakeNoRoom) {
    // The two bytes form one codepoint, so one quad is expected and not two. Equal uvMin shows
    // that it samples the question mark's place in the atlas.
    std::vector<GlyphQuad> unknown = Lay("\xD0\x96"), question = Lay("?");
    ASSERT_EQ(unknown.size(), 1u);
    EXPECT_EQ(unknown[0].uvMin, question[0].uvMin);
    EXPECT_NEAR(font->Measure("A\tB\rC").width, font->Measure("ABC").width, 1e-5f);
    EXPECT_EQ(Lay("a b").size(), 2u); // a space advances but draws nothing
    EXPECT_EQ(font->Measure("").lines, 0);
}

TEST(FontAtlasLoad, FailuresNameTheFile) {
    std::string error;
    EXPECT_FALSE(FontAtlas::Load("/nonexistent/Missing.ttf", error));
    EXPECT_NE(error.find("/nonexistent/Missing.ttf"), std::string::npos) << error;
    // Emptied between the calls so that each check reads the message of its own failure.
    error.clear();
    EXPECT_FALSE(FontAtlas::FromBytes({'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't'}, "junk.ttf", error));
    EXPECT_NE(error.find("junk.ttf"), std::string::npos) << error;
    error.clear();
    EXPECT_FALSE(FontAtlas::FromBytes({}, "empty.ttf", error));
    EXPECT_NE(error.find("empty.ttf"), std::string::npos) << error;
}

} // namespace
