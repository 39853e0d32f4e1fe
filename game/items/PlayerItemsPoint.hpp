#pragma once
// The hero's carry points: places on the hero where carried objects (chests)
// are held. An object looking for a place takes the first free point of its
// kind, moves itself there, raises the point's AttachEvent and sets busy; it
// clears busy again when it is delivered.
#include "game/items/TypeItems.hpp"

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/scene/Event.hpp"

#include <vector>

namespace Engine {
template <class T> class TypeBuilder;
}

namespace Items {

struct PointData {
    Engine::Event<> AttachEvent;           // raised by the object that attaches itself here
    Engine::Ref<Engine::GameObject> point; // where the attached object is held
    TypeItems typeItems = TypeItems::Chest;
    bool busy = false;

    static void Describe(Engine::TypeBuilder<PointData>& type);
};

class PlayerItemsPoint : public Engine::Behaviour {
public:
    static Engine::Ref<PlayerItemsPoint> instance; // the one created last

    std::vector<PointData> points;

    void Awake() override;

    // The first point of the kind that is not busy, or nullptr.
    PointData* FindFreePoint(TypeItems kind);

    static void Describe(Engine::TypeBuilder<PlayerItemsPoint>& type);
};

} // namespace Items
