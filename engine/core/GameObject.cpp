/*
 * Stores changes to an object's tag, active flag and components, then tells the world, which
 * reacts to the state already in place.
 */
#include "engine/core/GameObject.hpp"

#include "engine/core/World.hpp"

namespace Engine {

GameObject::GameObject(World& world, std::string name) : world_(&world), transform_(*this) { SetName(std::move(name)); }

void GameObject::SetTag(std::string tag) {
    // Setting the same tag again is not counted as a change, so the kept main camera stays valid.
    if (tag == tag_) return;
    tag_ = std::move(tag);
    world_->NoteTagChange();
}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    world_->RefreshActivation(*this);
}

Component& GameObject::AddComponent(std::unique_ptr<Component> component) {
    Component& reference = *component;
    // The back pointer must be set before the world hears of the component, since Awake may run
    // inside that call.
    reference.gameObject_ = this;
    components_.push_back(std::move(component));
    world_->OnComponentAdded(reference);
    return reference;
}

GameObject* GameObject::Parent() const {
    Transform* parent = transform_.Parent();
    return parent ? &parent->GetGameObject() : nullptr;
}

std::string GameObject::Path() const {
    std::string path = GetName();
    for (GameObject* p = Parent(); p; p = p->Parent()) path = p->GetName() + "/" + path;
    return path;
}

} // namespace Engine
