/*
 * Bakes a TrueType font into a 1024 x 512 bitmap of one byte per pixel with stb_truetype, and lays
 * out UTF-8 text with the result. Load reads the file and passes its bytes to FromBytes, which
 * packs the glyphs and turns pixels and font metrics into units of the font size, so the bytes are
 * not needed afterwards. Slot numbers tie the steps together: the two packed ranges fill the slots
 * in the order SlotOf computes, and Find reads glyphs_ by the same number. Layout and Measure
 * share Place, so both give the same extent for a text.
 */
#include "engine/graphics/FontAtlas.hpp"

#include "engine/base/Files.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>

// The library is compiled privately here; the parts this file does not call stay unused.
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
#pragma GCC diagnostic pop

namespace Engine {

namespace {

constexpr std::uint64_t kLargestFontFile = 64u << 20; // far above any real font; refuses to read a wrong file whole
constexpr int kAtlasWidth = 1024;
constexpr int kAtlasHeight = 512;
constexpr char32_t kFirstLatin = 32;
// Slots 0 to 223 hold codepoints 32 to 255 in order: 'A' (65) has slot 33.
constexpr int kLatinCount = 256 - 32;
// Typographic marks a label may hold beyond Latin-1, after the Latin-1 slots.
constexpr std::array<int, 13> kExtraCodepoints{0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                               0x2026, 0x20AC, 0x2190, 0x2191, 0x2192, 0x2193};

const char* const kFontFolders[] = {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/TTF",
                                    "/usr/share/fonts/dejavu", "/usr/local/share/fonts"};

// Gives -1 for a character that was not baked, control characters below 32 included. The first
// extra, U+2013, has slot 224 and the last, U+2193, slot 236.
int SlotOf(char32_t codepoint) {
    if (codepoint >= kFirstLatin && codepoint < 256) return static_cast<int>(codepoint - kFirstLatin);
    auto extra = std::find(kExtraCodepoints.begin(), kExtraCodepoints.end(), static_cast<int>(codepoint));
    if (extra == kExtraCodepoints.end()) return -1;
    return kLatinCount + static_cast<int>(extra - kExtraCodepoints.begin());
}

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

} // namespace

// `position` must be below text.size(), as the first byte is read unchecked.
char32_t NextCodepoint(std::string_view text, std::size_t& position) {
    auto byte = static_cast<unsigned char>(text[position]);
    // The high bits of the first byte give the length; 0 marks a byte that cannot start a
    // character, such as a stray continuation byte.
    int length = byte < 0x80 ? 1 : (byte >> 5) == 0x6 ? 2 : (byte >> 4) == 0xE ? 3 : (byte >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || position + length > text.size()) {
        ++position;
        return 0xFFFD;
    }
    // The mask keeps the payload of the first byte: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. E2
    // 82 AC starts as 2, grows to 0x82 and ends as 0x20AC, the euro sign.
    char32_t codepoint = length == 1 ? byte : byte & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        auto next = static_cast<unsigned char>(text[position + i]);
        if (!IsContinuation(next)) {
            // Skipping one byte only lets the byte that broke the sequence be read again as a
            // start: C3 41 gives U+FFFD, then 'A'.
            ++position;
            return 0xFFFD;
        }
        codepoint = (codepoint << 6) | (next & 0x3F);
    }
    // Overlong forms and surrogates are malformed too.
    constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // C0 80, for instance, decodes to 0 with length 2, below the 0x80 that length must reach.
    if (codepoint < kSmallest[length] || codepoint > 0x10FFFF || (codepoint >= 0xD800 && codepoint <= 0xDFFF)) {
        ++position;
        return 0xFFFD;
    }
    position += length;
    return codepoint;
}

std::optional<std::filesystem::path> FontAtlas::FindDefaultFont() {
    std::error_code error;
    for (const char* folder : kFontFolders) {
        std::filesystem::path candidate = std::filesystem::path(folder) / "DejaVuSans.ttf";
        // With an error code passed in, a folder that does not exist gives false instead of an
        // exception, and the search goes on.
        if (std::filesystem::is_regular_file(candidate, error)) return candidate;
    }
    return std::nullopt;
}

std::optional<FontAtlas> FontAtlas::Load(const std::filesystem::path& path, std::string& error) {
    Files::ReadResult file = Files::ReadAllBytes(path, kLargestFontFile);
    if (!file) {
        error =
            file.Kind() == Files::NotRead::Missing ? "font file " + path.string() + " does not exist" : file.Error();
        return std::nullopt;
    }
    return FromBytes(std::move(file).Value(), path.string(), error);
}

std::optional<FontAtlas> FontAtlas::FromBytes(std::vector<std::uint8_t> bytes, const std::string& name,
                                              std::string& error) {
    stbtt_fontinfo info;
    // The lookup starts by comparing a four-byte tag, so shorter input is refused before it.
    // `info` keeps pointing into `bytes`, which must outlive its use.
    int offset = bytes.size() >= 4 ? stbtt_GetFontOffsetForIndex(bytes.data(), 0) : -1;
    if (offset < 0 || !stbtt_InitFont(&info, bytes.data(), offset)) {
        error = "font file " + name + " is not a TrueType font";
        return std::nullopt;
    }

    FontAtlas atlas;
    atlas.width_ = kAtlasWidth;
    atlas.height_ = kAtlasHeight;
    atlas.pixels_.assign(static_cast<std::size_t>(kAtlasWidth) * kAtlasHeight, 0);

    constexpr int kSlotCount = kLatinCount + static_cast<int>(kExtraCodepoints.size());
    std::vector<stbtt_packedchar> packed(kSlotCount);
    stbtt_pack_range ranges[2] = {};
    ranges[0].font_size = kBakedPixelHeight;
    ranges[0].first_unicode_codepoint_in_range = kFirstLatin;
    ranges[0].num_chars = kLatinCount;
    ranges[0].chardata_for_range = packed.data();
    ranges[1].font_size = kBakedPixelHeight;
    // The library takes a plain int* but only reads the codepoints, so nothing is written through
    // the cast.
    ranges[1].array_of_unicode_codepoints = const_cast<int*>(kExtraCodepoints.data());
    ranges[1].num_chars = static_cast<int>(kExtraCodepoints.size());
    ranges[1].chardata_for_range = packed.data() + kLatinCount;

    stbtt_pack_context context;
    // Stride 0 means rows without gaps between them. The padding of 1 leaves a blank pixel between
    // glyphs, so that filtered sampling does not pick up a neighbour.
    if (!stbtt_PackBegin(&context, atlas.pixels_.data(), kAtlasWidth, kAtlasHeight, 0, 1, nullptr)) {
        error = "cannot bake font " + name;
        return std::nullopt;
    }
    // A glyph the font lacks is baked as its empty box; only a full atlas fails.
    bool fits = stbtt_PackFontRanges(&context, bytes.data(), 0, ranges, 2) != 0;
    // Ended before the result is tested, so that the packer's memory is freed on failure too.
    stbtt_PackEnd(&context);
    if (!fits) {
        error = "font " + name + " does not fit its atlas";
        return std::nullopt;
    }

    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
    // Baked with ascent - descent = kBakedPixelHeight, so that one unit of size is that span.
    float unit = 1.0f / static_cast<float>(ascent - descent);
    // Descent is negative, below the baseline: 1900 and -500 give a unit of 1/2400, so about 0.79
    // and -0.21, one apart.
    atlas.ascent_ = static_cast<float>(ascent) * unit;
    atlas.descent_ = static_cast<float>(descent) * unit;
    atlas.lineGap_ = static_cast<float>(lineGap) * unit;

    const float toUnits = 1.0f / kBakedPixelHeight;
    atlas.glyphs_.resize(kSlotCount);
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const stbtt_packedchar& c = packed[slot];
        Glyph& glyph = atlas.glyphs_[slot];
        glyph.advance = c.xadvance * toUnits;
        // A space has an empty box: it makes no quad but still moves the pen.
        glyph.visible = c.x1 > c.x0 && c.y1 > c.y0;
        // The packer's y runs down, so changing the sign also swaps top and bottom: yoff -36 and
        // yoff2 0 become a glyph from 0 to 0.75.
        glyph.offsetMin = Vec2(c.xoff, -c.yoff2) * toUnits;
        glyph.offsetMax = Vec2(c.xoff2, -c.yoff) * toUnits;
        glyph.uvMin = Vec2(static_cast<float>(c.x0) / kAtlasWidth, static_cast<float>(c.y0) / kAtlasHeight);
        glyph.uvMax = Vec2(static_cast<float>(c.x1) / kAtlasWidth, static_cast<float>(c.y1) / kAtlasHeight);
    }
    return atlas;
}

const FontAtlas::Glyph& FontAtlas::Find(char32_t codepoint) const {
    int slot = SlotOf(codepoint);
    // '?' is in the Latin range (slot 31), so the fallback always has a slot.
    return glyphs_[static_cast<std::size_t>(slot >= 0 ? slot : SlotOf(U'?'))];
}

// Must skip the same characters as Place, or aligned lines would be shifted.
float FontAtlas::LineWidth(std::string_view line) const {
    float width = 0;
    for (std::size_t i = 0; i < line.size();) {
        char32_t codepoint = NextCodepoint(line, i);
        if (codepoint >= kFirstLatin) width += Find(codepoint).advance;
    }
    return width;
}

TextExtent FontAtlas::Layout(std::string_view text, float alignment, std::vector<GlyphQuad>& out) const {
    return Place(text, alignment, &out);
}

TextExtent FontAtlas::Measure(std::string_view text) const { return Place(text, 0, nullptr); }

TextExtent FontAtlas::Place(std::string_view text, float alignment, std::vector<GlyphQuad>* out) const {
    TextExtent extent;
    if (text.empty()) return extent;
    float baseline = -ascent_;
    for (std::size_t lineStart = 0;;) {
        // The last line has no '\n', so npos is cut to the text's size. A trailing '\n' adds an
        // empty line: "a\n" counts two.
        std::size_t lineEnd = std::min(text.find('\n', lineStart), text.size());
        std::string_view line = text.substr(lineStart, lineEnd - lineStart);
        float width = LineWidth(line);
        extent.width = std::max(extent.width, width);
        ++extent.lines;
        if (out) {
            float pen = -alignment * width;
            for (std::size_t i = 0; i < line.size();) {
                char32_t codepoint = NextCodepoint(line, i);
                if (codepoint < kFirstLatin) continue; // control characters take no room
                const Glyph& glyph = Find(codepoint);
                Vec2 origin(pen, baseline);
                if (glyph.visible)
                    out->push_back({origin + glyph.offsetMin, origin + glyph.offsetMax, glyph.uvMin, glyph.uvMax});
                pen += glyph.advance;
            }
        }
        if (lineEnd == text.size()) break;
        lineStart = lineEnd + 1;
        baseline -= LineHeight();
    }
    // The gap counts only between lines: with a lineGap_ of 0.2, three lines are 1 + 2 x 1.2 = 3.4
    // high.
    extent.height = (ascent_ - descent_) + static_cast<float>(extent.lines - 1) * LineHeight();
    return extent;
}

} // namespace Engine
