/*
 * Carries out scene loads and unloads, either at once or from a queue worked through at frame end.
 * Each request is a shared state that the caller's handle also sees. A load passes through Build
 * and, if its activation was held back, later through Activate; until then it stays at the front
 * of the queue and blocks those behind it.
 */
#include "engine/platform/SceneManager.hpp"

#include "engine/base/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/scene/SceneLoader.hpp"

namespace Engine {

const std::string& SceneOperation::Error() const {
    // Gives an empty handle something lasting to return a reference to.
    static const std::string none;
    return state_ ? state_->error : none;
}

Scene* SceneManager::GetActiveScene() const { return GetWorld().ActiveScene(); }

int SceneManager::ActiveSceneBuildIndex() const {
    Scene* scene = GetActiveScene();
    return scene ? scene->BuildIndex() : -1;
}

Scene* SceneManager::FindLoaded(int buildIndex) const {
    // Negative values stand for no index, so they must not match a scene that has none.
    if (buildIndex < 0) return nullptr;
    for (auto& scene : GetWorld().Scenes())
        if (!scene->IsPersistent() && scene->BuildIndex() == buildIndex) return scene.get();
    return nullptr;
}

bool SceneManager::ListsBuildIndex(int buildIndex) const {
    if (buildIndex < 0) return false;
    if (builderSceneCount_) return buildIndex < *builderSceneCount_;
    SceneLoader* loader = GetWorld().FindSystem<SceneLoader>();
    if (!loader || !loader->IsConfigured()) return true;
    auto scenes = loader->ReadBuildList();
    // A build list that cannot be read counts as listing nothing; a list of 3 scenes serves
    // indices 0 to 2.
    return scenes && static_cast<std::size_t>(buildIndex) < scenes->size();
}

std::string SceneManager::LoadScene(int buildIndex) {
    // This state never enters the queue, so the load does not wait for pending requests.
    // Activation is allowed by default, so nothing is left for a later frame.
    State operation;
    operation.buildIndex = buildIndex;
    Build(operation);
    return operation.error;
}

SceneOperation SceneManager::LoadSceneAsync(int buildIndex) {
    auto state = std::make_shared<State>();
    state->buildIndex = buildIndex;
    pending_.push_back(state);
    return SceneOperation(state);
}

SceneOperation SceneManager::UnloadSceneAsync(int buildIndex) {
    auto state = std::make_shared<State>();
    state->kind = SceneOperation::Kind::Unload;
    state->buildIndex = buildIndex;
    pending_.push_back(state);
    return SceneOperation(state);
}

void SceneManager::OnFrameEnd() {
    // Requests made while carrying these out (by woken objects) wait for the next frame.
    std::size_t count = pending_.size();
    for (std::size_t i = 0; i < count && !pending_.empty(); ++i) {
        // The copied pointer keeps the state alive even if the caller has dropped its handle. The
        // entry is removed only after Carry succeeds, and new requests join at the back, so the
        // front is still this operation.
        std::shared_ptr<State> operation = pending_.front();
        if (!Carry(*operation)) return;
        pending_.pop_front();
    }
}

bool SceneManager::Carry(State& operation) {
    if (operation.kind == SceneOperation::Kind::Unload) {
        Unload(operation);
        return true;
    }
    // A held-back load comes through here every frame; the done flag keeps it from being built
    // again.
    if (!operation.done) Build(operation);
    if (!operation.error.empty() || operation.activated) return true;
    if (!operation.allowActivation) return false;
    Activate(operation);
    return true;
}

void SceneManager::Finish(State& operation, std::string error) {
    operation.done = true;
    operation.error = std::move(error);
    if (!operation.error.empty()) Log::Error("scenes: " + operation.error);
}

void SceneManager::Build(State& operation) {
    World& world = GetWorld();
    SceneLoader* loader = world.FindSystem<SceneLoader>();
    if (!builder_ && !(loader && loader->IsConfigured())) {
        Finish(operation, "cannot load build index " + std::to_string(operation.buildIndex) +
                              ": no scene builder and no configured scene loader");
        return;
    }
    // This error stands when the builder reports success but hands over a null scene: the
    // condition below takes over only a real error or a real scene.
    SceneBuild built = Failure{"build index " + std::to_string(operation.buildIndex) + " gave no scene"};
    {
        // Held open around the builder, so that nothing wakes before the scene is complete, the
        // scenes it replaces are gone and it is the active scene; or, with activation held back,
        // before its roots are put to sleep.
        World::ConstructionScope construction(world);
        if (SceneBuild given =
                builder_ ? builder_(world, operation.buildIndex) : loader->LoadSceneByBuildIndex(operation.buildIndex);
            !given || *given)
            built = std::move(given);
        if (!built) {
            construction.Abandon();
        } else {
            if (!operation.allowActivation) {
                for (GameObject* root : (*built)->RootObjects()) {
                    // Roots that are already inactive are not recorded, so activation does not
                    // switch on objects that were meant to stay off.
                    if (!root->ActiveSelf()) continue;
                    operation.sleepingRoots.emplace_back(root);
                    root->SetActive(false);
                }
            }
            // Copied first: unloading edits the list.
            std::vector<Scene*> others;
            for (auto& scene : world.Scenes())
                if (!scene->IsPersistent() && scene.get() != *built) others.push_back(scene.get());
            // Reached only with a new scene in hand, so a failed build leaves the loaded scenes
            // alone.
            for (Scene* scene : others) world.UnloadScene(*scene);
            world.SetActiveScene(**built);
        }
    }
    // Comes after the construction scope has closed, so objects woken by its closing still see the
    // operation as not done.
    Finish(operation, built.Error());
    if (built && operation.allowActivation) operation.activated = true;
}

void SceneManager::Activate(State& operation) {
    // Set before the roots are switched on, so code that wakes with them already reads the
    // operation as activated.
    operation.activated = true;
    std::vector<Ref<GameObject>> roots;
    roots.swap(operation.sleepingRoots);
    // A root destroyed while it slept gives null here and is skipped.
    for (auto& root : roots)
        if (GameObject* object = root.Get()) object->SetActive(true);
}

void SceneManager::Unload(State& operation) {
    // The persistent scene is not found by this search, so it cannot be unloaded by index. If
    // several scenes share the index, the first one in the world's list goes.
    Scene* scene = FindLoaded(operation.buildIndex);
    if (!scene) {
        Finish(operation,
               "cannot unload build index " + std::to_string(operation.buildIndex) + ": no such scene is loaded");
        return;
    }
    GetWorld().UnloadScene(*scene);
    Finish(operation, {});
}

} // namespace Engine
