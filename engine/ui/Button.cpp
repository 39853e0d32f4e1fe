/*
 * Passes a click on to onClick while interactable_ is true; the flag is tested at each click, so a
 * change counts from the next one.
 */
#include "engine/ui/Button.hpp"

#include "engine/scene/TypeBuilder.hpp"

namespace Engine {

void Button::Describe(TypeBuilder<Button>& type) {
    type.Field("interactable", &Button::interactable_)
        .Field("onClick", &Button::onClick)
        .Operation("SetInteractable", &Button::SetInteractable);
}

void Button::OnPointerClick(const PointerEventData&) {
    if (interactable_) onClick.Invoke();
}

} // namespace Engine
