/*
 * Owns the scenes with their object trees and drives each component from Awake through OnEnable,
 * Start and the updates to OnDestroy. Step runs one frame in a fixed order: queued starts, as many
 * physics steps as the game time allows, updates, drawing, and then the queued destructions.
 * Objects built inside a ConstructionScope wake together when the outermost scope closes, or are
 * removed again if it was abandoned. HookScope counts how deep the code is inside hooks, and scene
 * unloads asked for meanwhile wait until the count is back at zero. Since hooks may change nearly
 * any list, the loops go by index and check states again after a call.
 */
#include "engine/core/World.hpp"

#include <algorithm>
#include <atomic>

namespace Engine {

namespace {
// The update lists by hook; list i holds the components with bit 1 << i.
constexpr int kFixedUpdateList = 0, kUpdateList = 1, kLateUpdateList = 2;
// JoinUpdates finds a component's lists by shifting 1 by the list index, so the flags and these
// indices have to change together.
static_assert(Component::kFixedUpdate == 1 << kFixedUpdateList && Component::kUpdate == 1 << kUpdateList &&
              Component::kLateUpdate == 1 << kLateUpdateList);
} // namespace

// Marks a stretch in which component hooks may run: nothing is freed inside
// it, so no hook can free the object whose code is running.
class World::HookScope {
public:
    // Scopes nest through a counter; only leaving the outermost one lets pending unloads run.
    explicit HookScope(World& world) : world_(world) { ++world_.hookDepth_; }
    ~HookScope() { world_.LeaveHooks(); }
    HookScope(const HookScope&) = delete;
    HookScope& operator=(const HookScope&) = delete;

private:
    World& world_;
};

World::World(WorldOptions options) : random_(options.seed) {
    // Room for a busy level's updated and moving objects, so that a frame with
    // more of them than any before takes nothing from the heap.
    constexpr std::size_t kUpdateRoom = 1024, kMovedRoom = 1024;
    for (auto& list : updateLists_) list.reserve(kUpdateRoom);
    movedTransforms_.reserve(kMovedRoom);
    // The persistent scene is always the first entry. The destructor counts on this when it
    // removes scenes from the back until one is left.
    scenes_.push_back(std::make_unique<Scene>("DontDestroyOnLoad", -1));
    persistent_ = scenes_.back().get();
    persistent_->persistent_ = true;
}

World::~World() {
    // From here UnloadScene ignores requests from hooks, because the loop below removes the scenes
    // itself.
    tearingDown_ = true;
    // Scenes go first (their components may still talk to systems), persistent last.
    while (scenes_.size() > 1) {
        DestroyRoots(*scenes_.back());
        RemoveScene(*scenes_.back());
    }
    DestroyRoots(*persistent_);
    RemoveScene(*persistent_);
    for (auto& list : hooked_) list.clear();
    systems_.clear();
    systemsBySlot_.clear();
}

// The counter is shared by the whole process, so a slot number means the same in every world.
std::size_t World::NewSystemSlot() {
    // Atomic, so that worlds on different threads may number their first systems at once.
    static std::atomic<std::size_t> slots = 0;
    return slots.fetch_add(1);
}

void World::LeaveHooks() {
    if (--hookDepth_ > 0) return;
    while (!pendingUnloads_.empty()) {
        Scene* scene = pendingUnloads_.front();
        // The entry is taken off before the unload: UnloadScene opens a scope of its own, and
        // leaving that one enters this function again and goes on with the rest of the list.
        pendingUnloads_.erase(pendingUnloads_.begin());
        UnloadScene(*scene);
    }
}

Scene& World::CreateScene(std::string name, int buildIndex) {
    scenes_.push_back(std::make_unique<Scene>(std::move(name), buildIndex));
    Scene& scene = *scenes_.back();
    // The first scene created becomes the active one; later ones do not replace it.
    if (!activeScene_) activeScene_ = &scene;
    return scene;
}

// Compares addresses only, without looking into the scene.
bool World::Owns(const Scene& scene) const {
    return std::any_of(scenes_.begin(), scenes_.end(), [&](auto& s) { return s.get() == &scene; });
}

void World::UnloadScene(Scene& scene) {
    if (tearingDown_ || !Owns(scene)) return;
    // Inside a hook the unload is only noted, once per scene; LeaveHooks carries it out later.
    if (hookDepth_ > 0) {
        if (std::find(pendingUnloads_.begin(), pendingUnloads_.end(), &scene) == pendingUnloads_.end())
            pendingUnloads_.push_back(&scene);
        return;
    }
    HookScope hooks(*this);
    DestroyRoots(scene);
    // Asked for again by its own objects' hooks: done now.
    pendingUnloads_.erase(std::remove(pendingUnloads_.begin(), pendingUnloads_.end(), &scene), pendingUnloads_.end());
    // Unloading the persistent scene empties it but keeps the scene itself.
    if (!scene.persistent_) RemoveScene(scene);
}

// Looks at the last root afresh each time, so roots that hooks add to the scene meanwhile are
// destroyed as well.
void World::DestroyRoots(Scene& scene) {
    while (!scene.roots_.empty()) DestroyNow(*scene.roots_.back());
}

void World::RemoveScene(Scene& scene) {
    if (activeScene_ == &scene) activeScene_ = nullptr;
    if (&scene == persistent_) persistent_ = nullptr;
    scenes_.erase(std::find_if(scenes_.begin(), scenes_.end(), [&](auto& s) { return s.get() == &scene; }));
    // If the active scene went, the first remaining scene that is not persistent takes over. With
    // none left there is no active scene, and the next CreateGameObject without a scene makes one.
    if (!activeScene_) {
        for (auto& s : scenes_)
            if (!s->persistent_) {
                activeScene_ = s.get();
                break;
            }
    }
}

void World::DontDestroyOnLoad(GameObject& object) {
    // The whole tree moves, not just the object given, because only roots belong to a scene
    // directly.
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
    RecordBuilt(reference);
    return reference;
}

GameObject& World::CreateGameObject(std::string name, Transform& parent) {
    GameObject& parentObject = parent.GetGameObject();
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& reference = *object;
    reference.scene_ = parentObject.scene_;
    reference.transform_.parent_ = &parent;
    // A new child starts with its parent's state, so under an inactive parent its components do
    // not wake until RefreshActivation finds it active.
    reference.activeInHierarchy_ = parentObject.activeInHierarchy_;
    parentObject.children_.push_back(std::move(object));
    RecordBuilt(reference);
    return reference;
}

std::vector<std::unique_ptr<GameObject>>& World::SiblingsOf(GameObject& object) {
    GameObject* parent = object.Parent();
    return parent ? parent->children_ : object.scene_->roots_;
}

// Hands over ownership without moving the object in memory, so pointers to it stay valid. The
// object must be in the list that its current parent or scene names, and the siblings keep their
// order.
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
    // Has to come first: TakeOut finds the list through the old parent.
    std::unique_ptr<GameObject> owned = TakeOut(object);
    if (newParent) {
        object.transform_.parent_ = &newParent->transform_;
        SetSceneRecursive(object, *newParent->scene_);
        // A parent that takes children at run time (an arrow sticking to an
        // enemy) makes room for several at once, and keeps it when they leave.
        auto& children = newParent->children_;
        if (children.size() == children.capacity())
            children.reserve(std::max<std::size_t>(kChildRoom, 2 * children.size()));
        children.push_back(std::move(owned));
    } else {
        object.transform_.parent_ = nullptr;
        object.scene_->roots_.push_back(std::move(owned));
    }
    // MarkDirty stops at a transform that is already dirty. Clearing the flag makes it count this
    // change and queue a watched object in any case.
    object.transform_.dirty_ = false;
    object.transform_.MarkDirty();
    // The new parent may be active where the old one was not, or the reverse. This runs hooks, so
    // it waits until the tree is complete again.
    RefreshActivation(object);
}

void World::MoveToScene(GameObject& root, Scene& scene) {
    if (root.Parent()) Reparent(root, nullptr);
    if (root.scene_ == &scene) return;
    // The object must leave the old scene's list while scene_ still names that scene;
    // SetSceneRecursive then changes it for the whole subtree.
    std::unique_ptr<GameObject> owned = TakeOut(root);
    SetSceneRecursive(root, scene);
    scene.roots_.push_back(std::move(owned));
}

void World::QueueMoved(Transform& transform) {
    transform.movedQueued_ = true;
    movedTransforms_.push_back(&transform);
}

void World::ForgetMoved(Transform& transform) {
    transform.movedQueued_ = false;
    movedTransforms_.erase(std::remove(movedTransforms_.begin(), movedTransforms_.end(), &transform),
                           movedTransforms_.end());
}

// ---------------------------------------------------------------- construction

World::ConstructionScope::ConstructionScope(World& world)
    : world_(world), outer_(world.scope_), objectMark_(world.builtObjects_.size()),
      componentMark_(world.builtComponents_.size()) {
    // Scopes form a chain through outer_. The marks hold the list lengths at the start, so
    // everything behind them was recorded in this scope or in one nested inside it.
    world_.scope_ = this;
}

World::ConstructionScope::~ConstructionScope() {
    // The outer scope is put back before anything else happens. An inner scope that ends normally
    // leaves its entries to the outer one, so abandoning the outer one removes them too.
    world_.scope_ = outer_;
    if (abandoned_) world_.AbandonScope(*this);
    else if (!outer_) world_.CloseScope();
}

void World::RecordBuilt(GameObject& object) {
    if (!scope_) return;
    builtObjects_.push_back(&object);
    // Taken after the push, so indices start at 1 and 0 means the object is not under
    // construction.
    object.constructionIndex_ = builtObjects_.size();
    object.wakePending_ = true;
}

void World::CloseScope() {
    std::vector<Ref<GameObject>> objects;
    std::vector<Ref<Component>> components;
    // The lists are emptied before any hook runs, because a hook may open a new scope and fill
    // them again. The references are asked again at each use, since an earlier hook may have
    // removed the object.
    objects.swap(builtObjects_);
    components.swap(builtComponents_);
    for (auto& ref : objects)
        if (GameObject* object = ref.Get()) object->constructionIndex_ = 0;
    HookScope hooks(*this);
    for (auto& ref : components)
        if (Component* component = ref.Get()) WakeBuilt(component->GetGameObject());
    for (auto& ref : objects)
        if (GameObject* object = ref.Get()) WakeBuilt(*object);
}

void World::WakeBuilt(GameObject& object) {
    // An object can be reached through several added components and through its own entry; the
    // flag makes sure it is woken once.
    if (!object.wakePending_) return; // woken already
    object.wakePending_ = false;
    // Each component gets Awake and OnEnable before the next one has its turn. The loop ends if a
    // hook deactivates the object; what has not woken then does so in RefreshActivation when the
    // object becomes active again.
    for (std::size_t i = 0; i < object.components_.size() && object.activeInHierarchy_; ++i) {
        Component& component = *object.components_[i];
        if (component.lifecycle_.destroyed) continue;
        if (!component.lifecycle_.awake) Wake(component);
        Enable(component);
    }
}

void World::AbandonScope(const ConstructionScope& scope) {
    // Nothing built here has woken, so this runs no hooks. Newest first:
    // children go before their parents.
    for (std::size_t i = builtComponents_.size(); i-- > scope.componentMark_;) {
        if (Component* component = builtComponents_[i].Get()) {
            GameObject& owner = component->GetGameObject();
            DestroyComponentNow(*component);
            // An object from before the construction stops waiting once no earlier entry concerns
            // it. If an outer scope also added a component to it, it must still wake when that
            // scope closes.
            bool ownerStillWaits = std::any_of(builtComponents_.begin(), builtComponents_.begin() + i,
                                               [&](auto& c) { return c.Get() && &c->GetGameObject() == &owner; });
            if (owner.constructionIndex_ == 0 && !ownerStillWaits) owner.wakePending_ = false;
        }
    }
    builtComponents_.resize(scope.componentMark_);
    for (std::size_t i = builtObjects_.size(); i-- > scope.objectMark_;)
        if (GameObject* object = builtObjects_[i].Get()) DestroyNow(*object);
    builtObjects_.resize(scope.objectMark_);
}

// ---------------------------------------------------------------- lifecycle

void World::OnComponentAdded(Component& component) {
    ++componentAdditions_;
    GameObject& object = component.GetGameObject();
    // With a mark of 3, objects built in this scope have indices from 4 on. An index of 2 belongs
    // to an outer scope and 0 to an object that existed before, so both need their component
    // remembered.
    if (scope_) {
        // Components of objects built in this scope wake with them; others are remembered.
        if (object.constructionIndex_ <= scope_->objectMark_) {
            builtComponents_.push_back(&component);
            object.wakePending_ = true;
        }
        return;
    }
    // Components of an inactive object stay asleep until RefreshActivation turns it on.
    if (!object.activeInHierarchy_) return;
    HookScope hooks(*this);
    Wake(component);
    Enable(component);
}

void World::Wake(Component& component) {
    // Set before the call, so that a change of state made inside Awake does not wake the component
    // a second time.
    component.lifecycle_.awake = true;
    component.Awake();
}

void World::Enable(Component& component) {
    auto& state = component.lifecycle_;
    if (state.enabledNotified || !state.awake || !component.IsActiveAndEnabled()) return;
    // Set before OnEnable, so that a Disable from inside that hook finds the component enabled and
    // can undo it.
    state.enabledNotified = true;
    component.OnEnable();
    if (!state.enabledNotified) return; // disabled itself while enabling
    if (!state.started) {
        // A component that was disabled and enabled again before its Start is still queued and
        // must not get a second entry. One that has already started goes straight back to the
        // update lists.
        if (!state.startQueued) {
            state.startQueued = true;
            startQueue_.push_back(&component);
        }
    } else {
        JoinUpdates(component);
    }
}

void World::JoinUpdates(Component& component) {
    auto& state = component.lifecycle_;
    for (int list = 0; list < Component::kFrameHookCount; ++list) {
        // A hookIndex of 0 or more means the component is in that list already. With frameHooks of
        // 6 the bits 2 and 4 are set, so it joins the update and late update lists, at their ends.
        if (!(state.frameHooks & (1 << list)) || state.hookIndex[list] >= 0) continue;
        state.hookIndex[list] = static_cast<std::int32_t>(updateLists_[list].size());
        updateLists_[list].push_back(&component);
    }
}

void World::LeaveUpdates(Component& component) {
    auto& state = component.lifecycle_;
    for (int list = 0; list < Component::kFrameHookCount; ++list) {
        if (state.hookIndex[list] < 0) continue;
        // The slot is emptied rather than erased, so the stored positions of the others stay right
        // and a RunUpdates loop in progress skips nobody.
        updateLists_[list][static_cast<std::size_t>(state.hookIndex[list])] = nullptr;
        state.hookIndex[list] = -1;
        ++updateListHoles_[list];
    }
}

void World::Disable(Component& component) {
    auto& state = component.lifecycle_;
    if (!state.enabledNotified) return;
    // Cleared before OnDisable, so that a nested call does not deliver the hook twice.
    state.enabledNotified = false;
    LeaveUpdates(component);
    component.OnDisable();
}

void World::RefreshComponent(Component& component) {
    // Nothing to tell a component that has not woken; its state is looked at when it wakes.
    if (!component.lifecycle_.awake) return;
    HookScope hooks(*this);
    if (component.IsActiveAndEnabled()) Enable(component);
    else Disable(component);
}

void World::RefreshActivation(GameObject& object) {
    GameObject* parent = object.Parent();
    // An object is active if it is switched on itself, its parent is active and it is not being
    // destroyed. If the result is unchanged, its children need no visit either, since theirs
    // depends on it.
    bool active = object.activeSelf_ && (parent ? parent->activeInHierarchy_ : true) && !object.destroying_;
    if (active == object.activeInHierarchy_) return;
    HookScope hooks(*this);
    object.activeInHierarchy_ = active;
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& component = *object.components_[i];
        if (component.lifecycle_.destroyed) continue;
        if (active) {
            if (!object.activeInHierarchy_) break; // deactivated again by an earlier component
            if (!component.lifecycle_.awake) {
                if (scope_ && object.wakePending_) continue; // wakes when the construction ends
                Wake(component);
            }
            Enable(component);
        } else {
            if (object.activeInHierarchy_) break;
            Disable(component);
            // Deactivating the object ends the component's routines as well; disabling one
            // component through RefreshComponent does not do so here.
            routines_.StopAllOwnedBy(component);
        }
    }
    for (std::size_t i = 0; i < object.children_.size(); ++i) RefreshActivation(*object.children_[i]);
}

void World::RunStarts() {
    // Components enabled by a Start start right after it, before their first update.
    while (!startQueue_.empty()) {
        // Works on a swapped batch, so that components enabled by a Start collect in the emptied
        // queue and form the next round. Both vectors keep their memory.
        startScratch_.swap(startQueue_);
        SortByExecutionOrder(startScratch_);
        for (Component* component : startScratch_) {
            auto& state = component->lifecycle_;
            // Cleared before the checks: a component that was disabled meanwhile is skipped here,
            // and Enable can queue it again later.
            state.startQueued = false;
            if (state.started || state.destroyed || !state.enabledNotified) continue;
            state.started = true;
            component->Start();
            // Start may have disabled its own component, which then must not join.
            if (state.enabledNotified) JoinUpdates(*component);
        }
        startScratch_.clear();
    }
}

// Equal orders keep the order in which they were queued, because upper_bound inserts behind them.
// Orders 0, 5, -1 become -1, 0, 5: the last entry is rotated to the front.
void World::SortByExecutionOrder(std::vector<Component*>& batch) {
    auto earlier = [](const Component* a, const Component* b) { return a->ExecutionOrder() < b->ExecutionOrder(); };
    if (std::is_sorted(batch.begin(), batch.end(), earlier)) return;
    // A stable insertion sort in place: std::stable_sort may take a heap buffer, and
    // batches are short and nearly sorted (most types keep slot 0).
    for (auto it = batch.begin(); it != batch.end(); ++it)
        std::rotate(std::upper_bound(batch.begin(), it, *it, earlier), it, it + 1);
}

template <class Hook> void World::RunUpdates(int list, Hook hook) {
    auto& components = updateLists_[list];
    // The count is fixed before the loop, so a component that joins during the pass has its first
    // call in the next one. Holes are removed only after the loop, as that shifts positions.
    std::size_t count = components.size();
    for (std::size_t i = 0; i < count; ++i)
        if (Component* component = components[i]) hook(*component);
    CompactUpdateList(list);
}

void World::CompactUpdateList(int list) {
    // Holes go once they are half the list, so that leaving costs constant time on average.
    auto& components = updateLists_[list];
    // A list of 100 slots is left alone with 49 holes and compacted with 50.
    if (updateListHoles_[list] == 0 || 2 * updateListHoles_[list] < components.size()) return;
    std::size_t kept = 0;
    for (Component* component : components) {
        if (!component) continue;
        // LeaveUpdates empties the slot named by this index, so it has to follow the component to
        // its new place.
        component->lifecycle_.hookIndex[list] = static_cast<std::int32_t>(kept);
        components[kept++] = component;
    }
    components.resize(kept);
    updateListHoles_[list] = 0;
}

void World::RunSystems(SystemHook list, void (WorldSystem::*hook)()) {
    // The size is read each round, so a system added to the list during the pass is still called
    // in it.
    for (std::size_t i = 0; i < hooked_[list].size(); ++i) (hooked_[list][i]->*hook)();
}

void World::Step(float frameTime) {
    if (applicationPaused_) return; // no game time passes: the frame keeps what it showed
    {
        HookScope hooks(*this);
        // Also catches negative and invalid (NaN) frame times.
        float unscaled = frameTime > 0 ? std::min(frameTime, Time::kMaximumDeltaTime) : 0.0f;
        // A frame of 0.5 s is cut to 1/3 s; at a time scale of 2 it counts as about 0.667 s of
        // game time. Starting from an empty accumulator that makes 33 physics steps of 0.02 s and
        // carries about 0.007 s over.
        time_.unscaledDeltaTime_ = unscaled;
        time_.deltaTime_ = unscaled * time_.timeScale_;
        time_.now_ += time_.deltaTime_;
        ++time_.frameCount_;
        routines_.BeginFrame(time_.now_);

        RunStarts();

        // Physics steps are game time too: a higher time scale runs more of them.
        physicsAccumulator_ += time_.deltaTime_;
        // Read once, so a hook that changes the step length does not alter the number of steps in
        // this frame.
        const double step = time_.fixedDeltaTime_;
        // The tolerance lets a step run slightly early: 0.019995 s is enough for a step of 0.02 s.
        // The accumulator then falls just below zero and the next frame makes up for it.
        while (physicsAccumulator_ >= step - Time::kTimeTolerance) {
            physicsAccumulator_ -= step;
            time_.physicsTime_ += step;
            ++time_.physicsStepCount_;
            // While this is set, DeltaTime() returns the physics step, for components, routines
            // and systems alike.
            time_.inPhysicsStep_ = true;
            routines_.BeginPhysicsStep();
            RunUpdates(kFixedUpdateList, [](Component& c) { c.FixedUpdate(); });
            routines_.RunPhysicsStep();
            RunSystems(kOnPhysicsStep, &WorldSystem::OnPhysicsStep);
            time_.inPhysicsStep_ = false;
        }

        RunSystems(kOnInput, &WorldSystem::OnInput);
        RunUpdates(kUpdateList, [](Component& c) { c.Update(); });
        routines_.RunFrame();
        RunSystems(kOnAnimate, &WorldSystem::OnAnimate);
        RunUpdates(kLateUpdateList, [](Component& c) { c.LateUpdate(); });
        RunSystems(kOnDraw, &WorldSystem::OnDraw);
        routines_.RunEndOfFrame();
        // Destroyed objects live on through drawing and the end-of-frame routines, so nothing
        // earlier in the frame meets a freed one through the queue.
        FlushDestroyed();
    } // scenes unloaded during the frame go here
    // Runs outside the scope, so these systems see the world after the pending unloads.
    RunSystems(kOnFrameEnd, &WorldSystem::OnFrameEnd);
}

void World::SetApplicationPaused(bool paused) {
    // The flag is set before the hooks run. Calling this again with the same value delivers the
    // hook again.
    applicationPaused_ = paused;
    HookScope hooks(*this);
    for (std::size_t s = 0; s < scenes_.size(); ++s) {
        Scene& scene = *scenes_[s];
        for (std::size_t i = 0; i < scene.roots_.size(); ++i) DeliverPause(*scene.roots_[i], paused);
    }
}

void World::DeliverPause(GameObject& object, bool paused) {
    // Everything below an inactive object is inactive too, so the subtree can be skipped.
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
    // The object stays alive and active until FlushDestroyed at the end of the frame; asking twice
    // queues it once. While the application is paused, Step returns early and the queue waits.
    object.destroyPending_ = true;
    destroyQueue_.push_back(&object);
}

void World::Destroy(Component& component) {
    if (component.lifecycle_.destroyed || component.lifecycle_.destroyQueued) return;
    component.lifecycle_.destroyQueued = true;
    destroyComponentQueue_.push_back(&component);
}

void World::FlushDestroyed() {
    // Destroying may destroy more; a parent's destruction takes its queued children with it.
    while (!destroyQueue_.empty() || !destroyComponentQueue_.empty()) {
        // Swapping first lets OnDestroy hooks queue more objects without disturbing the loop; the
        // outer loop picks them up in the same flush.
        destroyComponentScratch_.swap(destroyComponentQueue_);
        for (auto& ref : destroyComponentScratch_)
            if (Component* component = ref.Get(); component && !component->lifecycle_.destroyed)
                DestroyComponentNow(*component);
        destroyComponentScratch_.clear();
        destroyScratch_.swap(destroyQueue_);
        for (auto& ref : destroyScratch_)
            if (GameObject* object = ref.Get()) DestroyNow(*object);
        destroyScratch_.clear();
    }
}

void World::DestroyComponentNow(Component& component) {
    HookScope hooks(*this);
    Disable(component);
    // A component that never woke gets no OnDestroy.
    if (component.lifecycle_.awake) component.OnDestroy();
    component.lifecycle_.destroyed = true;
    Forget(component);
    auto& list = component.GetGameObject().components_;
    // Looked up only now, since the hooks above may have changed the list and with it the
    // position.
    auto it = std::find_if(list.begin(), list.end(), [&](auto& c) { return c.get() == &component; });
    if (it != list.end()) list.erase(it);
}

void World::DestroyNow(GameObject& object) {
    HookScope hooks(*this);
    object.destroyPending_ = true;
    // Makes RefreshActivation find the object inactive, whatever its own switch and its parent
    // say, so that the whole subtree is disabled before the first OnDestroy.
    object.destroying_ = true;
    RefreshActivation(object); // OnDisable, parents first
    CallDestroy(object);       // OnDestroy, children first
    // The object leaves its list before it is freed, together with the children it still owns.
    std::unique_ptr<GameObject> owned = TakeOut(object);
    owned.reset();
}

void World::CallDestroy(GameObject& object) {
    // Marks the whole subtree, so that a Destroy call from a hook on one of these objects adds
    // nothing to the queue.
    object.destroyPending_ = true;
    for (std::size_t i = 0; i < object.children_.size(); ++i) CallDestroy(*object.children_[i]);
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& component = *object.components_[i];
        if (component.lifecycle_.destroyed) continue;
        Disable(component);
        if (component.lifecycle_.awake) component.OnDestroy();
        component.lifecycle_.destroyed = true;
        // The component stays in its object's list, marked as destroyed, and is freed with the
        // object.
        Forget(component);
    }
}

void World::Forget(Component& component) {
    // The start queue holds plain pointers, so the component has to be out of it before it is
    // freed. The update lists were already left in Disable.
    routines_.StopAllOwnedBy(component);
    if (component.lifecycle_.startQueued) {
        component.lifecycle_.startQueued = false;
        startQueue_.erase(std::remove(startQueue_.begin(), startQueue_.end(), &component), startQueue_.end());
    }
}

} // namespace Engine
