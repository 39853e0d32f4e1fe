/*
 * Lists a scene's root objects as non-owning pointers and resolves name paths, starting at the
 * roots.
 */
#include "engine/core/Scene.hpp"

namespace Engine {

std::vector<GameObject*> Scene::RootObjects() const {
    std::vector<GameObject*> roots;
    roots.reserve(roots_.size());
    for (auto& root : roots_) roots.push_back(root.get());
    return roots;
}

GameObject* Scene::Find(std::string_view path) const {
    std::size_t slash = path.find('/');
    // Without a slash, npos makes this the whole path.
    std::string_view rootName = path.substr(0, slash);
    for (auto& root : roots_) {
        if (root->GetName() != rootName) continue;
        if (slash == std::string_view::npos) return root.get();
        // Roots may share a name, so a miss below one goes on to the next.
        if (Transform* found = root->GetTransform().Find(path.substr(slash + 1))) return &found->GetGameObject();
    }
    return nullptr;
}

} // namespace Engine
