/*
 * Describes a label's own data fields and its bindable SetText on top of what Graphic describes.
 */
#include "engine/ui/Text.hpp"

#include "engine/scene/TypeBuilder.hpp"

namespace Engine {

void Text::Describe(TypeBuilder<Text>& type) {
    type.Base<Graphic>()
        .Field("text", &Text::text_)
        .Field("fontSize", &Text::fontSize_)
        .Field("alignment", &Text::alignment_)
        .Operation("SetText", &Text::SetText);
}

} // namespace Engine
