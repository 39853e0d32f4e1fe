/*
 * Keeps a text mesh in its world's UISystem list from enabling to disabling, and describes its
 * fields and the SetText operation.
 */
#include "engine/ui/TextMesh.hpp"

#include "engine/core/World.hpp"
#include "engine/scene/TypeBuilder.hpp"
#include "engine/ui/UISystem.hpp"

namespace Engine {

void TextMesh::Describe(TypeBuilder<TextMesh>& type) {
    type.Field("text", &TextMesh::text_)
        .Field("characterSize", &TextMesh::characterSize_)
        .Field("color", &TextMesh::color_)
        .Field("alignment", &TextMesh::alignment_)
        .Field("backColor", &TextMesh::backColor_)
        .Operation("SetText", &TextMesh::SetText);
}

void TextMesh::OnEnable() { GetWorld().System<UISystem>().Add(*this); }

void TextMesh::OnDisable() {
    // Asks with FindSystem and checks the pointer, so disabling does nothing when no UISystem is
    // found.
    if (UISystem* ui = GetWorld().FindSystem<UISystem>()) ui->Remove(*this);
}

} // namespace Engine
