#include "engine/ui/TextMesh.hpp"

#include "engine/scene/TypeBuilder.hpp"

namespace Engine {

void TextMesh::Describe(TypeBuilder<TextMesh>& type) {
    type.Field("text", &TextMesh::text_)
        .Field("characterSize", &TextMesh::characterSize_)
        .Field("color", &TextMesh::color_)
        .Field("alignment", &TextMesh::alignment_)
        .Operation("SetText", &TextMesh::SetText);
}

} // namespace Engine
