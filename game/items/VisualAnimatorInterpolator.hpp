#pragma once
// A display that would move copies smoothly into place. Declared, not built:
// both operations report that and change nothing.
#include "game/items/ItemVisualiser.hpp"

namespace Items {

class VisualAnimatorInterpolator : public ItemVisualiser {
public:
    void Activate(TypeItems type, int amount) override;
    void Deactivate(TypeItems type, int amount) override;

    static void Describe(Engine::TypeBuilder<VisualAnimatorInterpolator>& type);
};

} // namespace Items
