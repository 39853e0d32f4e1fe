/*
 * Keeps the templates' trees under one inactive holder, in a scene of its own, and finds templates
 * by name or by an object inside them. Holder makes that object on first use, and again after
 * Clear.
 */
#include "engine/scene/TemplateStore.hpp"

#include "engine/core/World.hpp"

namespace Engine {

TemplateStore::TemplateStore(World& world) : WorldSystem(world) {}

TemplateStore::~TemplateStore() { Clear(); }

Transform& TemplateStore::Holder() {
    if (!holder_) {
        holder_ = &GetWorld().CreateGameObject("Templates", &scene_);
        holder_->SetActive(false);
    }
    return holder_->GetTransform();
}

void TemplateStore::Clear() {
    // The entries and the holder pointer go before the objects they point at.
    templates_.clear();
    holder_ = nullptr;
    GetWorld().UnloadScene(scene_); // the scene is not one of the world's, so only its objects go
}

const Template* TemplateStore::Find(std::string_view name) const {
    for (auto& entry : templates_)
        if (entry.name == name) return &entry;
    return nullptr;
}

std::optional<std::pair<const Template*, std::string>> TemplateStore::Locate(const GameObject& object) const {
    if (!Contains(object)) return std::nullopt;
    std::string below;
    // Climbs towards the holder, putting names in front: from Hand, "Hand", then "Body/Hand",
    // until a template's root matches. The root itself gives an empty path.
    for (const GameObject* o = &object; o && o != holder_; o = o->Parent()) {
        for (auto& entry : templates_)
            if (entry.root == o) return std::pair{&entry, below};
        below = below.empty() ? o->GetName() : o->GetName() + "/" + below;
    }
    return std::nullopt;
}

} // namespace Engine
