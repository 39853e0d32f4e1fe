#pragma once
// A text label on a canvas, drawn in the element's rectangle.
#include "engine/ui/Graphic.hpp"

#include <cstdint>
#include <string>

namespace Engine {

enum class TextAlignment : std::uint8_t { Left, Center, Right };

class Text : public Graphic {
public:
    // Fields: text, fontSize, alignment (and Graphic's). Bindable: SetText.
    static void Describe(TypeBuilder<Text>& type);

    const std::string& GetText() const { return text_; }
    void SetText(const std::string& text) { text_ = text; }
    // In canvas units; at least 1.
    int FontSize() const { return fontSize_; }
    void SetFontSize(int size) { fontSize_ = size < 1 ? 1 : size; }
    TextAlignment Alignment() const { return alignment_; }
    void SetAlignment(TextAlignment alignment) { alignment_ = alignment; }

    void Awake() override { SetFontSize(fontSize_); }

private:
    std::string text_;
    std::int32_t fontSize_ = 14;
    TextAlignment alignment_ = TextAlignment::Center;
};

} // namespace Engine
