#pragma once
// Text standing in the world (price labels, hit points over enemies): drawn
// at its object's place, facing along the object's forward, each line
// characterSize world units high, with the anchor point of the text at the
// object's position. A back colour that is not transparent lays a plate
// behind the text (kBackMargin lines wider on every side), so that a label
// behind it cannot print through.
#include "engine/core/Component.hpp"
#include "engine/math/Color.hpp"
#include "engine/ui/Text.hpp"

#include <string>

namespace Engine {

class TextMesh : public Behaviour {
public:
    static constexpr float kBackMargin = 0.2f;

    // Fields: text, characterSize, color, alignment, backColor. Bindable: SetText.
    static void Describe(TypeBuilder<TextMesh>& type);

    const std::string& GetText() const { return text_; }
    void SetText(const std::string& text) { text_ = text; }
    float CharacterSize() const { return characterSize_; }
    void SetCharacterSize(float size) { characterSize_ = size; }
    const Color& GetColor() const { return color_; }
    void SetColor(const Color& color) { color_ = color; }
    TextAlignment Alignment() const { return alignment_; }
    void SetAlignment(TextAlignment alignment) { alignment_ = alignment; }
    const Color& BackColor() const { return backColor_; }
    void SetBackColor(const Color& color) { backColor_ = color; }

    void OnEnable() override;
    void OnDisable() override;

private:
    std::string text_;
    float characterSize_ = 1;
    Color color_;
    TextAlignment alignment_ = TextAlignment::Center;
    Color backColor_{0, 0, 0, 0};
};

} // namespace Engine
