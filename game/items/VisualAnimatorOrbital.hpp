#pragma once
// A display that would let copies circle the hero. Declared, not built: both
// operations report that and change nothing.
#include "game/items/ItemVisualiser.hpp"

namespace Items {

class VisualAnimatorOrbital : public ItemVisualiser {
public:
    void Activate(TypeItems type, int amount) override;
    void Deactivate(TypeItems type, int amount) override;

    static void Describe(Engine::TypeBuilder<VisualAnimatorOrbital>& type);
};

} // namespace Items
