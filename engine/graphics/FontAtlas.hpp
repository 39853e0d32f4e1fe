#pragma once
// A font baked into one greyscale texture, and the layout of text with it.
// Latin-1 and a few typographic marks are baked; any other character is
// drawn as '?'. Text is UTF-8; '\n' starts a new line.
#include "engine/math/MathUtil.hpp"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// One glyph placed by Layout. Positions are in units of the font size, y up:
// the top of the text block is y = 0 and the first baseline lies below it.
struct GlyphQuad {
    Vec2 min;
    Vec2 max;
    Vec2 uvMin; // texture coordinates, v down (row 0 at the top of the bitmap)
    Vec2 uvMax;
};

// Size of a laid-out block, in units of the font size.
struct TextExtent {
    float width = 0;
    float height = 0;
    int lines = 0;
};

class FontAtlas {
public:
    static constexpr float kBakedPixelHeight = 48;

    // The first DejaVu Sans found in the usual font folders, or nullopt.
    static std::optional<std::filesystem::path> FindDefaultFont();
    // Bakes a TrueType file; on failure returns nullopt and says why in `error`, naming the file.
    static std::optional<FontAtlas> Load(const std::filesystem::path& path, std::string& error);
    static std::optional<FontAtlas> FromBytes(std::vector<std::uint8_t> bytes, const std::string& name,
                                              std::string& error);

    int Width() const { return width_; }
    int Height() const { return height_; }
    std::span<const std::uint8_t> Pixels() const { return pixels_; }
    // Distance between two baselines, in units of the font size.
    float LineHeight() const { return ascent_ - descent_ + lineGap_; }
    float Ascent() const { return ascent_; }

    // Appends the glyphs of `text` to `out`. Each line is aligned on x = 0:
    // `alignment` 0 puts its left end there, 0.5 its middle, 1 its right end.
    TextExtent Layout(std::string_view text, float alignment, std::vector<GlyphQuad>& out) const;
    // Width and height of `text` without placing it.
    TextExtent Measure(std::string_view text) const;

private:
    struct Glyph {
        Vec2 offsetMin{0}; // from the pen on the baseline, in units of the font size, y up
        Vec2 offsetMax{0};
        Vec2 uvMin{0};
        Vec2 uvMax{0};
        float advance = 0;
        bool visible = false;
    };
    const Glyph& Find(char32_t codepoint) const;
    TextExtent Place(std::string_view text, float alignment, std::vector<GlyphQuad>* out) const;
    float LineWidth(std::string_view line) const;

    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
    std::vector<Glyph> glyphs_; // by slot, see FontAtlas.cpp
    float ascent_ = 0, descent_ = 0, lineGap_ = 0;
};

// Reads the next character of UTF-8 text at `position` and moves past it;
// a malformed sequence reads as U+FFFD and skips one byte.
char32_t NextCodepoint(std::string_view text, std::size_t& position);

} // namespace Engine
