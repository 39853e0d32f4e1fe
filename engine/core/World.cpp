#include "engine/core/World.hpp"

#include "engine/core/Log.hpp"

#include <algorithm>

namespace Engine {

World::World(WorldOptions options) : random_(options.seed) {
    scenes_.push_back(std::make_unique<Scene>("DontDestroyOnLoad", -1));
    persistent_ = scenes_.back().get();
    persistent_->persistent_ = true;
}

World::~World() {
    tearingDown_ = true;
    // Scenes go first (their components may still talk to systems), persistent last.
    while (scenes_.size() > 1) UnloadScene(*scenes_.back());
    UnloadScene(*persistent_);
    systems_.clear();
}

Scene& World::CreateScene(std::string name, int buildIndex) {
    scenes_.push_back(std::make_unique<Scene>(std::move(name), buildIndex));
    Scene& scene = *scenes_.back();
    if (!activeScene_) activeScene_ = &scene;
    return scene;
}

void World::UnloadScene(Scene& scene) {
    while (!scene.roots_.empty()) DestroyNow(*scene.roots_.back());
    if (&scene == persistent_ && !tearingDown_) return; // the persistent scene stays
    if (activeScene_ == &scene) activeScene_ = nullptr;
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](auto& s) { return s.get() == &scene; });
    if (it != scenes_.end()) scenes_.erase(it);
    if (!activeScene_) {
        for (auto& s : scenes_)
            if (!s->persistent_) {
                activeScene_ = s.get();
                break;
            }
    }
    if (&scene == persistent_) persistent_ = nullptr;
}

void World::DontDestroyOnLoad(GameObject& object) {
    GameObject& root = object.GetTransform().Root().GetGameObject();
    MoveToScene(root, *persistent_);
}

GameObject& World::CreateGameObject(std::string name, Scene* scene) {
    if (!scene) scene = activeScene_ ? activeScene_ : &CreateScene("Untitled");
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& reference = *object;
    reference.scene_ = scene;
    reference.activeInHierarchy_ = true;
    scene->roots_.push_back(std::move(object));
    return reference;
}

GameObject& World::CreateGameObject(std::string name, Transform& parent) {
    GameObject& parentObject = parent.GetGameObject();
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& reference = *object;
    reference.scene_ = parentObject.scene_;
    reference.transform_.parent_ = &parent;
    reference.activeInHierarchy_ = parentObject.activeInHierarchy_;
    parentObject.children_.push_back(std::move(object));
    return reference;
}

std::vector<std::unique_ptr<GameObject>>& World::SiblingsOf(GameObject& object) {
    GameObject* parent = object.Parent();
    return parent ? parent->children_ : object.scene_->roots_;
}

std::unique_ptr<GameObject> World::TakeOut(GameObject& object) {
    auto& siblings = SiblingsOf(object);
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& o) { return o.get() == &object; });
    std::unique_ptr<GameObject> owned = std::move(*it);
    siblings.erase(it);
    return owned;
}

void World::SetSceneRecursive(GameObject& object, Scene& scene) {
    object.scene_ = &scene;
    for (auto& child : object.children_) SetSceneRecursive(*child, scene);
}

void World::Reparent(GameObject& object, GameObject* newParent) {
    std::unique_ptr<GameObject> owned = TakeOut(object);
    if (newParent) {
        object.transform_.parent_ = &newParent->transform_;
        SetSceneRecursive(object, *newParent->scene_);
        newParent->children_.push_back(std::move(owned));
    } else {
        object.transform_.parent_ = nullptr;
        object.scene_->roots_.push_back(std::move(owned));
    }
    object.transform_.dirty_ = false;
    object.transform_.MarkDirty();
    RefreshActivation(object);
}

void World::MoveToScene(GameObject& root, Scene& scene) {
    if (root.Parent()) Reparent(root, nullptr);
    if (root.scene_ == &scene) return;
    std::unique_ptr<GameObject> owned = TakeOut(root);
    SetSceneRecursive(root, scene);
    scene.roots_.push_back(std::move(owned));
}

// ---------------------------------------------------------------- lifecycle

World::ConstructionScope::ConstructionScope(World& world) : world_(world) { ++world_.constructionDepth_; }

World::ConstructionScope::~ConstructionScope() {
    if (--world_.constructionDepth_ > 0) return;
    std::vector<Ref<GameObject>> built;
    built.swap(world_.constructed_);
    if (abandoned_) {
        // Children were built after their parents: destroying backwards frees each once.
        for (auto it = built.rbegin(); it != built.rend(); ++it)
            if (GameObject* object = it->Get()) world_.DestroyNow(*object);
        return;
    }
    // Wake what was built, parents before children, each component's Awake followed by its OnEnable.
    for (auto& ref : built) {
        GameObject* object = ref.Get();
        if (!object) continue;
        for (std::size_t i = 0; i < object->components_.size(); ++i) {
            Component& component = *object->components_[i];
            if (!object->activeInHierarchy_ || component.lifecycle_.destroyed) continue;
            if (!component.lifecycle_.awake) world_.Wake(component);
            world_.Enable(component);
        }
    }
}

void World::OnComponentAdded(Component& component) {
    GameObject& object = component.GetGameObject();
    if (IsConstructing()) {
        if (constructed_.empty() || constructed_.back().Get() != &object) constructed_.push_back(&object);
        return;
    }
    if (!object.activeInHierarchy_) return;
    Wake(component);
    Enable(component);
}

void World::Wake(Component& component) {
    component.lifecycle_.awake = true;
    component.Awake();
}

void World::Enable(Component& component) {
    auto& state = component.lifecycle_;
    if (state.enabledNotified || !state.awake || !component.IsActiveAndEnabled()) return;
    state.enabledNotified = true;
    component.OnEnable();
    if (!state.enabledNotified) return; // disabled itself while enabling
    if (!state.started) {
        if (!state.startQueued) {
            state.startQueued = true;
            startQueue_.push_back(&component);
        }
    } else if (state.updateIndex < 0) {
        state.updateIndex = static_cast<std::int32_t>(updateList_.size());
        updateList_.push_back(&component);
    }
}

void World::Disable(Component& component) {
    auto& state = component.lifecycle_;
    if (!state.enabledNotified) return;
    state.enabledNotified = false;
    if (state.updateIndex >= 0) {
        updateList_[static_cast<std::size_t>(state.updateIndex)] = nullptr;
        state.updateIndex = -1;
        updateListHasHoles_ = true;
    }
    component.OnDisable();
    routines_.StopAllOwnedBy(component);
}

void World::RefreshComponent(Component& component) {
    if (!component.lifecycle_.awake) return;
    if (component.IsActiveAndEnabled()) Enable(component);
    else Disable(component);
}

void World::RefreshActivation(GameObject& object) {
    GameObject* parent = object.Parent();
    bool active = object.activeSelf_ && (parent ? parent->activeInHierarchy_ : true) && !object.destroyPending_;
    if (active == object.activeInHierarchy_) return;
    object.activeInHierarchy_ = active;
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& component = *object.components_[i];
        if (component.lifecycle_.destroyed) continue;
        if (active) {
            if (!object.activeInHierarchy_) break; // deactivated again by an earlier component
            if (!component.lifecycle_.awake) {
                if (IsConstructing()) continue; // wakes when the construction ends
                Wake(component);
            }
            Enable(component);
        } else {
            if (object.activeInHierarchy_) break;
            Disable(component);
        }
    }
    for (std::size_t i = 0; i < object.children_.size(); ++i) RefreshActivation(*object.children_[i]);
}

void World::RunStarts() {
    startScratch_.swap(startQueue_);
    for (Component* component : startScratch_) {
        auto& state = component->lifecycle_;
        state.startQueued = false;
        if (state.started || state.destroyed || !state.enabledNotified) continue;
        state.started = true;
        component->Start();
        if (state.enabledNotified && state.updateIndex < 0) {
            state.updateIndex = static_cast<std::int32_t>(updateList_.size());
            updateList_.push_back(component);
        }
    }
    startScratch_.clear();
}

template <class Hook> void World::RunUpdates(Hook hook) {
    std::size_t count = updateList_.size();
    for (std::size_t i = 0; i < count; ++i)
        if (Component* component = updateList_[i]) hook(*component);
    CompactUpdateList();
}

void World::CompactUpdateList() {
    if (!updateListHasHoles_) return;
    std::size_t kept = 0;
    for (Component* component : updateList_) {
        if (!component) continue;
        component->lifecycle_.updateIndex = static_cast<std::int32_t>(kept);
        updateList_[kept++] = component;
    }
    updateList_.resize(kept);
    updateListHasHoles_ = false;
}

void World::Step(float frameTime) {
    float unscaled = std::clamp(frameTime, 0.0f, Time::kMaximumDeltaTime);
    time_.unscaledDeltaTime_ = unscaled;
    time_.deltaTime_ = unscaled * time_.timeScale_;
    time_.now_ += time_.deltaTime_;
    ++time_.frameCount_;
    routines_.BeginFrame(time_.now_);

    RunStarts();

    // Physics steps are game time too: a higher time scale runs more of them.
    physicsAccumulator_ += time_.deltaTime_;
    const double step = time_.fixedDeltaTime_;
    while (step > 0 && physicsAccumulator_ >= step - 1e-6) {
        physicsAccumulator_ -= step;
        time_.physicsTime_ += step;
        time_.inPhysicsStep_ = true;
        routines_.BeginPhysicsStep();
        RunUpdates([](Component& c) { c.FixedUpdate(); });
        routines_.RunPhysicsStep();
        for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i].system->OnPhysicsStep();
        time_.inPhysicsStep_ = false;
    }

    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i].system->OnInput();
    RunUpdates([](Component& c) { c.Update(); });
    routines_.RunFrame();
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i].system->OnAnimate();
    RunUpdates([](Component& c) { c.LateUpdate(); });
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i].system->OnDraw();
    routines_.RunEndOfFrame();
    FlushDestroyed();
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i].system->OnFrameEnd();
}

void World::SetApplicationPaused(bool paused) {
    for (std::size_t s = 0; s < scenes_.size(); ++s) {
        Scene& scene = *scenes_[s];
        for (std::size_t i = 0; i < scene.roots_.size(); ++i) DeliverPause(*scene.roots_[i], paused);
    }
}

void World::DeliverPause(GameObject& object, bool paused) {
    if (!object.activeInHierarchy_) return;
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& component = *object.components_[i];
        if (component.lifecycle_.enabledNotified && !component.lifecycle_.destroyed)
            component.OnApplicationPause(paused);
    }
    for (std::size_t i = 0; i < object.children_.size(); ++i) DeliverPause(*object.children_[i], paused);
}

// ---------------------------------------------------------------- destruction

void World::Destroy(GameObject& object) {
    if (object.destroyPending_) return;
    object.destroyPending_ = true;
    destroyQueue_.push_back(&object);
}

void World::Destroy(Component& component) {
    if (component.lifecycle_.destroyed) return;
    destroyComponentQueue_.push_back(&component);
}

void World::FlushDestroyed() {
    // Destroying may destroy more; a parent's destruction takes its queued children with it.
    while (!destroyQueue_.empty() || !destroyComponentQueue_.empty()) {
        std::vector<Component*> components;
        components.swap(destroyComponentQueue_);
        for (Component* component : components) {
            if (component->lifecycle_.destroyed) continue;
            DestroyComponentNow(*component);
        }
        std::vector<Ref<GameObject>> objects(destroyQueue_.begin(), destroyQueue_.end());
        destroyQueue_.clear();
        for (auto& ref : objects)
            if (GameObject* object = ref.Get()) DestroyNow(*object);
    }
}

void World::DestroyComponentNow(Component& component) {
    Disable(component);
    if (component.lifecycle_.awake) component.OnDestroy();
    component.lifecycle_.destroyed = true;
    Forget(component);
    auto& list = component.GetGameObject().components_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& c) { return c.get() == &component; });
    if (it != list.end()) list.erase(it);
}

void World::DestroyNow(GameObject& object) {
    object.destroyPending_ = true;
    RefreshActivation(object); // OnDisable, parents first
    CallDestroy(object);       // OnDestroy, children first
    // A queued component or object of this tree must not be touched after it is freed
    // (an OnDestroy may have queued an object that an unload frees at once).
    auto& queue = destroyComponentQueue_;
    queue.erase(std::remove_if(queue.begin(), queue.end(),
                               [&](Component* c) { return c->GetGameObject().GetTransform().IsChildOf(object.transform_); }),
                queue.end());
    destroyQueue_.erase(std::remove_if(destroyQueue_.begin(), destroyQueue_.end(),
                                       [&](GameObject* o) { return o->GetTransform().IsChildOf(object.transform_); }),
                        destroyQueue_.end());
    std::unique_ptr<GameObject> owned = TakeOut(object);
    owned.reset();
}

void World::CallDestroy(GameObject& object) {
    object.destroyPending_ = true;
    for (std::size_t i = 0; i < object.children_.size(); ++i) CallDestroy(*object.children_[i]);
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& component = *object.components_[i];
        if (component.lifecycle_.destroyed) continue;
        Disable(component);
        if (component.lifecycle_.awake) component.OnDestroy();
        component.lifecycle_.destroyed = true;
        Forget(component);
    }
}

void World::Forget(Component& component) {
    routines_.StopAllOwnedBy(component);
    if (component.lifecycle_.startQueued) {
        component.lifecycle_.startQueued = false;
        startQueue_.erase(std::remove(startQueue_.begin(), startQueue_.end(), &component), startQueue_.end());
    }
}

} // namespace Engine
