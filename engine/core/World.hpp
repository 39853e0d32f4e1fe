#pragma once
// The world: loaded scenes, the scene that survives scene loads, time, random
// numbers, routines and the systems (physics, navigation, input, ...).
//
// Lifecycle, in one fixed order (Component.hpp lists the hooks):
//  * Creation (Awake) runs once per component, when its object is first
//    active in the hierarchy: at once for an object created active (as each
//    component is added), at its first activation for one created inactive.
//    Each component's Awake is followed directly by its OnEnable.
//  * Objects and components built while a ConstructionScope is open (scene
//    loading, template instancing) wait; when the outermost scope closes they
//    wake together: objects that were already there and got components
//    first, then the new objects in the order they were created (so parents
//    before children), components in their order. An object made inactive
//    before the scope closes (a template to be) does not wake at all.
//  * Enabling (OnEnable) runs each time a component becomes active and
//    enabled; disabling (OnDisable) each time it stops being so. Activation
//    and deactivation go parents before children, components in their order.
//  * When an object stops being active in the hierarchy, each of its
//    components gets OnDisable and then loses its routines (as a stop); the
//    physics drops its trigger contacts without leave events. Switching a
//    behaviour's own enabled flag off gives OnDisable but keeps its routines.
//  * Before the first frame (Start) runs once per component, at the start of
//    the first frame after its first enabling, by execution order (the slot
//    of the component's type, lower first, Component.hpp), then in the order
//    of enabling (and for components enabled by those Starts, right after
//    them, ordered among themselves the same way); a component disabled
//    before then starts at the first frame after it is enabled again.
//  * Step(frameTime), every frame:
//      1. Start of components enabled since the last frame
//      2. each physics step due: FixedUpdate, NextPhysicsStep routines,
//         systems' OnPhysicsStep (trigger enter/leave)
//      3. systems' OnInput (pointer and key events)
//      4. Update
//      5. routines waiting for NextFrame, Seconds or Until
//      6. systems' OnAnimate (animation events, state behaviours)
//      7. LateUpdate
//      8. systems' OnDraw
//      9. routines waiting for EndOfFrame
//     10. destruction of what was destroyed this frame: for each object,
//         OnDisable (parents first), then OnDestroy (children first), then
//         the object and its children are freed; then the scenes unloaded
//         during the frame go
//     11. systems' OnFrameEnd
//    FixedUpdate, Update and LateUpdate run over the components in the order
//    in which they joined: at their Start, or when enabled again after it. A
//    component that joins during a phase takes part from the next one. Each
//    hook visits only the components whose type overrides it.
//  * SetApplicationPaused delivers OnApplicationPause to every awake, active
//    and enabled component: the persistent scene first, then the others in
//    the order they were created, depth first. From a pause until the resume,
//    Step does nothing at all: no game time passes, and no Start, update,
//    physics step, routine or system runs (input events wait for the resume).
//  * While hooks run, nothing is freed: Destroy waits for the end of the
//    frame and UnloadScene for the hooks to return.
#include "engine/core/GameObject.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/RoutineScheduler.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/WorldSystem.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

struct WorldOptions {
    std::uint32_t seed = 1;
};

class World {
public:
    explicit World(WorldOptions options = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // --- scenes
    Scene& CreateScene(std::string name, int buildIndex = -1);
    Scene* ActiveScene() const { return activeScene_; }
    void SetActiveScene(Scene& scene) { activeScene_ = &scene; }
    // The scene of objects that survive scene loads.
    Scene& PersistentScene() { return *persistent_; }
    const std::vector<std::unique_ptr<Scene>>& Scenes() const { return scenes_; }
    // Destroys every object of the scene and removes it (keeps the persistent
    // scene itself). Called from inside a hook, this happens once hooks return
    // (within Step: at the end of the frame).
    void UnloadScene(Scene& scene);
    void DontDestroyOnLoad(GameObject& object);

    // --- objects
    // A new root object of `scene` (the active scene when none is given).
    GameObject& CreateGameObject(std::string name, Scene* scene = nullptr);
    GameObject& CreateGameObject(std::string name, Transform& parent);
    // Marks an object (with its children) or a component for destruction at the end of the frame.
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    // Moves an object under another parent (nullptr: to the top of its scene). Keeps local values.
    void Reparent(GameObject& object, GameObject* newParent);
    static constexpr std::size_t kChildRoom = 8; // the least room a parent's child list grows to
    void MoveToScene(GameObject& root, Scene& scene);

    // Every component of type T on the roots of `scene` and below, each once, in depth-first order.
    template <class T> std::vector<T*> FindComponents(const Scene& scene, bool includeInactive = true) const {
        std::vector<T*> found;
        for (auto& root : scene.Roots()) root->GetComponentsInChildren<T>(found, includeInactive);
        return found;
    }
    // Grows with every component added to an object of this world: a cache of
    // found components (which holds them through Refs, so it sees them go)
    // looks again when it changed.
    std::uint64_t ComponentAdditions() const { return componentAdditions_; }

    // While a scope is open, new objects and components wait; they wake
    // together when the outermost scope closes (see the lifecycle above).
    class ConstructionScope {
    public:
        explicit ConstructionScope(World& world);
        ~ConstructionScope();
        ConstructionScope(const ConstructionScope&) = delete;
        ConstructionScope& operator=(const ConstructionScope&) = delete;
        // Drops what was built in this scope without waking it (a failed
        // load): its objects, and the components it added to older objects.
        void Abandon() { abandoned_ = true; }

    private:
        friend class World;
        World& world_;
        ConstructionScope* outer_;
        std::size_t objectMark_;
        std::size_t componentMark_;
        bool abandoned_ = false;
    };
    bool IsConstructing() const { return scope_ != nullptr; }

    // --- frame
    void Step(float frameTime);
    void SetApplicationPaused(bool paused);
    bool IsApplicationPaused() const { return applicationPaused_; }

    Time& GetTime() { return time_; }
    const Time& GetTime() const { return time_; }
    Random& GetRandom() { return random_; }
    // Counts changes of any object's tag, so that what was found by tag can tell it is stale.
    std::uint64_t TagChanges() const { return tagChanges_; }
    void NoteTagChange() { ++tagChanges_; }
    RoutineScheduler& Routines() { return routines_; }

    // --- systems
    template <class T> T& System() {
        if (T* existing = FindSystem<T>()) return *existing;
        auto system = std::make_unique<T>(*this);
        T& reference = *system;
        const std::size_t slot = SystemSlot<T>();
        if (slot >= systemsBySlot_.size()) systemsBySlot_.resize(slot + 1, nullptr);
        systemsBySlot_[slot] = &reference;
        systems_.push_back(std::move(system));
        // Called only for the hooks it overrides: most systems have one or none, and
        // a call to an empty one is an indirect call all the same.
        if constexpr (!detail::InheritsOnPhysicsStep<T>) hooked_[kOnPhysicsStep].push_back(&reference);
        if constexpr (!detail::InheritsOnInput<T>) hooked_[kOnInput].push_back(&reference);
        if constexpr (!detail::InheritsOnAnimate<T>) hooked_[kOnAnimate].push_back(&reference);
        if constexpr (!detail::InheritsOnDraw<T>) hooked_[kOnDraw].push_back(&reference);
        if constexpr (!detail::InheritsOnFrameEnd<T>) hooked_[kOnFrameEnd].push_back(&reference);
        return reference;
    }
    template <class T> T* FindSystem() const {
        const std::size_t slot = SystemSlot<T>();
        return slot < systemsBySlot_.size() ? static_cast<T*>(systemsBySlot_[slot]) : nullptr;
    }

    // --- watched transforms (Transform::Watch)
    // Calls visit(transform) for each watched transform whose placement began
    // to change since the last call, once each, and forgets them.
    template <class Visit> void TakeMovedTransforms(Visit visit) {
        for (std::size_t i = 0; i < movedTransforms_.size(); ++i) {
            movedTransforms_[i]->movedQueued_ = false;
            visit(*movedTransforms_[i]);
        }
        movedTransforms_.clear();
    }
    void QueueMoved(Transform& transform);
    void ForgetMoved(Transform& transform);

    // --- lifecycle, used by GameObject, Component and the scene loader
    void OnComponentAdded(Component& component);
    void RefreshActivation(GameObject& object);
    void RefreshComponent(Component& component);

private:
    // Systems are looked up many times a frame (a camera's, the screen's, ...):
    // each type gets a slot number of its own on its first look-up, so a
    // look-up reads one entry of a table instead of searching the list.
    static std::size_t NewSystemSlot();
    template <class T> static std::size_t SystemSlot() {
        static const std::size_t slot = NewSystemSlot();
        return slot;
    }
    enum SystemHook { kOnPhysicsStep, kOnInput, kOnAnimate, kOnDraw, kOnFrameEnd, kSystemHookCount };
    // Calls hook on each system that overrides it, in the order they were added (one added meanwhile too).
    void RunSystems(SystemHook list, void (WorldSystem::*hook)());
    class HookScope;

    void LeaveHooks();
    void CloseScope();
    void AbandonScope(const ConstructionScope& scope);
    void WakeBuilt(GameObject& object);
    void Wake(Component& component);
    void Enable(Component& component);
    void Disable(Component& component);
    void RunStarts();
    static void SortByExecutionOrder(std::vector<Component*>& batch);
    void JoinUpdates(Component& component);
    void LeaveUpdates(Component& component);
    template <class Hook> void RunUpdates(int list, Hook hook);
    void CompactUpdateList(int list);
    void FlushDestroyed();
    void DestroyNow(GameObject& object);
    void CallDestroy(GameObject& object);
    void DestroyComponentNow(Component& component);
    void Forget(Component& component);
    void DeliverPause(GameObject& object, bool paused);
    bool Owns(const Scene& scene) const;
    void DestroyRoots(Scene& scene);
    void RemoveScene(Scene& scene);
    void RecordBuilt(GameObject& object);
    std::vector<std::unique_ptr<GameObject>>& SiblingsOf(GameObject& object);
    std::unique_ptr<GameObject> TakeOut(GameObject& object);
    void SetSceneRecursive(GameObject& object, Scene& scene);

    Time time_;
    Random random_;
    std::uint64_t tagChanges_ = 0;
    RoutineScheduler routines_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* persistent_ = nullptr;
    Scene* activeScene_ = nullptr;
    std::vector<std::unique_ptr<WorldSystem>> systems_; // in the order they were added
    std::vector<WorldSystem*> systemsBySlot_;           // by SystemSlot, null where this world has none
    std::vector<WorldSystem*> hooked_[kSystemHookCount];

    // One list per frame hook (FixedUpdate, Update, LateUpdate); a component
    // that leaves leaves a hole, squeezed out after a walk once they are many.
    std::vector<Component*> updateLists_[Component::kFrameHookCount];
    std::size_t updateListHoles_[Component::kFrameHookCount] = {};
    std::vector<Component*> startQueue_;
    std::vector<Component*> startScratch_;
    std::vector<Ref<GameObject>> destroyQueue_, destroyScratch_;
    std::vector<Ref<Component>> destroyComponentQueue_, destroyComponentScratch_;
    std::vector<Scene*> pendingUnloads_;
    std::vector<Transform*> movedTransforms_;
    // What the open construction scopes built: new objects, and components added to older objects.
    std::vector<Ref<GameObject>> builtObjects_;
    std::vector<Ref<Component>> builtComponents_;
    ConstructionScope* scope_ = nullptr;
    int hookDepth_ = 0;
    double physicsAccumulator_ = 0;
    bool tearingDown_ = false;
    bool applicationPaused_ = false;
    std::uint64_t componentAdditions_ = 0;
};

} // namespace Engine
