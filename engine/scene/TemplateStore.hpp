#pragma once
// Templates: object trees built from data/templates/*.json, kept outside the
// loaded scenes and never woken. Their roots sit under one inactive holder
// object, so their components never take part in the lifecycle while each
// root keeps its own active flag for the instances made of it.
#include "engine/core/Scene.hpp"
#include "engine/core/WorldSystem.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

struct Template {
    std::string name; // "Items/Arrow" for data/templates/Items/Arrow.json
    GameObject* root;
};

class TemplateStore : public WorldSystem {
public:
    explicit TemplateStore(World& world);
    ~TemplateStore() override;

    const Template* Find(std::string_view name) const;
    const std::vector<Template>& All() const { return templates_; }
    // Whether an object belongs to a template (is a template root or below one).
    bool Contains(const GameObject& object) const { return &object.GetScene() == &scene_; }
    // For an object of a template: the template and the object's path below
    // its root ("" for the root itself).
    std::optional<std::pair<const Template*, std::string>> Locate(const GameObject& object) const;

    // --- used by the loader
    // The inactive object that template roots are built under.
    Transform& Holder();
    void Add(std::string name, GameObject& root) { templates_.push_back({std::move(name), &root}); }
    // Destroys every template.
    void Clear();

private:
    Scene scene_{"Templates", -1};
    GameObject* holder_ = nullptr;
    std::vector<Template> templates_;
};

} // namespace Engine
