#pragma once
// Gives its object the main camera's forward after all updates, so that a
// world-space panel stands parallel to the screen wherever it is in the view.
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"

namespace Engine {
template <class T> class TypeBuilder;
class Camera;
}

namespace Player {

class LookAtConstraintSimple : public Engine::Behaviour {
public:
    static void Describe(Engine::TypeBuilder<LookAtConstraintSimple>& type);
    void Awake() override;
    void LateUpdate() override;

private:
    Engine::Ref<Engine::Camera> main; // the main camera, taken at creation
};

} // namespace Player
