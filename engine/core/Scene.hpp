#pragma once
// A loaded scene: its name, its build index and its root objects in order.
#include "engine/core/GameObject.hpp"

#include <memory>
#include <string>
#include <vector>

namespace Engine {

class Scene {
public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& GetName() const { return name_; }
    // -1 for scenes that are not in the build list (and for the persistent scene).
    int BuildIndex() const { return buildIndex_; }
    const std::vector<std::unique_ptr<GameObject>>& Roots() const { return roots_; }
    std::vector<GameObject*> RootObjects() const;
    // Finds an object by its path of names from the scene root ("Forest/Group1/Chest").
    GameObject* Find(std::string_view path) const;
    bool IsPersistent() const { return persistent_; }

private:
    friend class World;
    friend class Transform;
    std::string name_;
    int buildIndex_;
    bool persistent_ = false;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

} // namespace Engine
