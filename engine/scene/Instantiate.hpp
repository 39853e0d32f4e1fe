#pragma once
// Instancing: clones an object tree (a template's, or any scene object's)
// with the reflected fields of its components. References inside the cloned
// tree point to the clones; references outside it keep their target. The
// clones wake at once (Awake, then OnEnable, for those active in the
// hierarchy), as described in World.hpp. Names are kept as they are.
//
// Under a parent, the clone takes the original's local placement; at the top
// of the active scene, its world placement. Needs the world's SceneLoader to
// be configured with the type registry; a component whose type is not
// registered cannot be cloned (std::logic_error, and nothing is built).
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/math/MathUtil.hpp"

#include <type_traits>

namespace Engine {

class Transform;

GameObject& Instantiate(GameObject& original, Transform* parent = nullptr);
// Placed at a world position and rotation.
GameObject& Instantiate(GameObject& original, const Vec3& position, const Quat& rotation, Transform* parent = nullptr);
// Clones the component's object and returns the clone's component.
Component& InstantiateComponent(Component& original, Transform* parent = nullptr);

template <class T>
requires std::is_base_of_v<Component, T> T& Instantiate(T& original, Transform* parent = nullptr) {
    return static_cast<T&>(InstantiateComponent(original, parent));
}

} // namespace Engine
