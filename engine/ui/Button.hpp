#pragma once
// A button: a click (pointer down and up over the button, see
// PointerRouter.hpp) raises onClick while the button is interactable. It
// needs a raycast target on its object or below it (usually an Image).
#include "engine/core/Component.hpp"
#include "engine/scene/Event.hpp"
#include "engine/ui/PointerHandlers.hpp"

namespace Engine {

template <class T> class TypeBuilder;

class Button : public Behaviour, public IPointerClickHandler {
public:
    // Fields: interactable, onClick.
    static void Describe(TypeBuilder<Button>& type);

    bool Interactable() const { return interactable_; }
    void SetInteractable(bool interactable) { interactable_ = interactable; }

    void OnPointerClick(const PointerEventData& data) override;

    Event<> onClick;

private:
    bool interactable_ = true;
};

} // namespace Engine
