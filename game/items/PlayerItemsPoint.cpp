/*
 * Looks up carry points in list order and leaves busy to the caller, so two searches before the
 * flag is set return the same point.
 */
#include "game/items/PlayerItemsPoint.hpp"

#include "engine/scene/TypeRegistry.hpp"

namespace Items {

Engine::Ref<PlayerItemsPoint> PlayerItemsPoint::instance;

void PlayerItemsPoint::Awake() { instance = this; }

// The pointer leads into points and stays valid only while that vector is not resized.
PointData* PlayerItemsPoint::FindFreePoint(TypeItems kind) {
    for (PointData& data : points)
        if (data.typeItems == kind && !data.busy) return &data;
    return nullptr;
}

void PointData::Describe(Engine::TypeBuilder<PointData>& type) {
    type.Field("AttachEvent", &PointData::AttachEvent)
        .Field("point", &PointData::point)
        .Field("typeItems", &PointData::typeItems)
        .Field("busy", &PointData::busy);
}

void PlayerItemsPoint::Describe(Engine::TypeBuilder<PlayerItemsPoint>& type) {
    type.Field("points", &PlayerItemsPoint::points);
}

} // namespace Items
