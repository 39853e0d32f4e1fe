#pragma once
// An object of a scene: name, tag, layer, its own active flag, a Transform and
// components. Created and destroyed only through the World; children are owned
// by their parent, root objects by their scene.
#include "engine/core/Component.hpp"
#include "engine/core/ComponentCast.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Transform.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Engine {

class Scene;
class World;

// Layer numbers the engine knows by name.
namespace Layers {
inline constexpr int Default = 0;
inline constexpr int IgnoreRaycast = 2;
inline constexpr int UI = 5;
// Whether `layer` is one of the bits of `mask` (layers outside 0..31 never are).
inline constexpr bool InMask(std::uint32_t mask, int layer) {
    return layer >= 0 && layer < 32 && (mask & (1u << layer)) != 0;
}
} // namespace Layers

inline constexpr const char* kUntagged = "Untagged";

class GameObject final : public Object {
public:
    GameObject(World& world, std::string name);
    ~GameObject() override;

    World& GetWorld() const { return *world_; }
    Scene& GetScene() const { return *scene_; }
    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }

    const std::string& GetTag() const { return tag_; }
    void SetTag(std::string tag);
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int GetLayer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    // Marked for destruction at the end of the frame; it stays active until then.
    bool IsDestroyPending() const { return destroyPending_; }

    // Adds a component. On an object active in the hierarchy it wakes at once
    // (Awake, OnEnable), unless a construction scope is open (see World.hpp).
    template <class T, class... Args> T& AddComponent(Args&&... args) {
        auto component = NewComponent<T>(std::forward<Args>(args)...);
        T& reference = *component;
        AddComponent(std::unique_ptr<Component>(std::move(component)));
        return reference;
    }
    Component& AddComponent(std::unique_ptr<Component> component);

    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    template <class T> T* GetComponent() const {
        for (auto& c : components_)
            if (auto* typed = ComponentCast<T>(c.get()); typed && !c->Lifecycle().destroyed) return typed;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (auto& c : components_)
            if (auto* typed = ComponentCast<T>(c.get()); typed && !c->Lifecycle().destroyed) found.push_back(typed);
        return found;
    }
    // This object first, then its descendants depth first; inactive ones only on request.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* own = GetComponent<T>()) return own;
        for (auto& child : children_)
            if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
        return nullptr;
    }
    template <class T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto& c : components_)
            if (auto* typed = ComponentCast<T>(c.get()); typed && !c->Lifecycle().destroyed) out.push_back(typed);
        for (auto& child : children_) child->GetComponentsInChildren<T>(out, includeInactive);
    }
    // This object first, then its ancestors.
    template <class T> T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->Parent())
            if (T* found = o->GetComponent<T>()) return found;
        return nullptr;
    }

    GameObject* Parent() const;
    const std::vector<std::unique_ptr<GameObject>>& Children() const { return children_; }
    // Room for `count` more children than it has, for an object that things
    // are parented to in play (a carrier's hand), so that taking them on
    // allocates nothing.
    void ReserveChildren(std::size_t count) { children_.reserve(children_.size() + count); }
    // The path of names from the scene root ("Camp/Smith").
    std::string Path() const;

private:
    friend class World;
    friend class Transform;
    World* world_;
    Scene* scene_ = nullptr;
    Transform transform_;
    std::string tag_ = kUntagged;
    int layer_ = Layers::Default;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyPending_ = false;       // Destroy was called (or a parent is being destroyed)
    bool destroying_ = false;           // inside its destruction: counts as inactive
    bool wakePending_ = false;          // built in an open construction scope
    std::size_t constructionIndex_ = 0; // 1 + its place among the objects built in open scopes
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<GameObject>> children_;
};

} // namespace Engine
