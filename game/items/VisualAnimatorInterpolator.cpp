/*
 * Answers Activate and Deactivate with an error log entry; the inherited Awake still fills the
 * sections with hidden copies.
 */
#include "game/items/VisualAnimatorInterpolator.hpp"

#include "engine/scene/TypeRegistry.hpp"

namespace Items {

void VisualAnimatorInterpolator::Activate(TypeItems, int) {
    ReportNotImplemented("VisualAnimatorInterpolator", "Activate");
}

void VisualAnimatorInterpolator::Deactivate(TypeItems, int) {
    ReportNotImplemented("VisualAnimatorInterpolator", "Deactivate");
}

void VisualAnimatorInterpolator::Describe(Engine::TypeBuilder<VisualAnimatorInterpolator>& type) {
    // PoolRoot and Sections come from the base description.
    type.Base<ItemVisualiser>();
}

} // namespace Items
