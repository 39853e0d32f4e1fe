/*
 * Both operations ignore their arguments and only pass their names to ReportNotImplemented;
 * Describe adds no fields to those of ItemVisualiser.
 */
#include "game/items/VisualAnimatorOrbital.hpp"

#include "engine/scene/TypeRegistry.hpp"

namespace Items {

void VisualAnimatorOrbital::Activate(TypeItems, int) { ReportNotImplemented("VisualAnimatorOrbital", "Activate"); }

void VisualAnimatorOrbital::Deactivate(TypeItems, int) { ReportNotImplemented("VisualAnimatorOrbital", "Deactivate"); }

void VisualAnimatorOrbital::Describe(Engine::TypeBuilder<VisualAnimatorOrbital>& type) { type.Base<ItemVisualiser>(); }

} // namespace Items
