#pragma once
// Scenes by build index: the active scene, loading that replaces the loaded
// scenes (the persistent scene stays), with activation that can be held back,
// and unloading.
//
// Asynchronous requests are carried out, in the order they were made, at the
// end of the frame in which they were made (after destruction), so a routine
// waiting for one sees it done in the next frame:
//  * A load builds the scene (through the scene builder) and, when that
//    succeeded, unloads every other loaded scene and makes the new one active,
//    all before its objects wake. With activation allowed they wake at once
//    (LoadScene: before it returns); held back, the scene's
//    objects exist (components can be found, read and written) but sleep until
//    activation is allowed, and wake at the end of the frame in which it is.
//    Requests made after a held-back load wait for its activation.
//  * An unload destroys the scene's objects.
// A build index that names no scene, or a build that fails, finishes the
// operation with an error (logged, and readable from the operation); the
// loaded scenes stay as they were.
#include "engine/base/Result.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/WorldSystem.hpp"

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Engine {

class GameObject;
class Scene;

// What building one scene gives: the new scene, or an error naming what failed.
using SceneBuild = Result<Scene*>;

// A handle to an asynchronous load or unload; copies share the operation.
class SceneOperation {
public:
    SceneOperation() = default;

    bool IsValid() const { return state_ != nullptr; }
    // Finished: the scene is built (or unloaded), or the operation failed.
    bool IsDone() const { return state_ && state_->done; }
    bool Failed() const { return state_ && !state_->error.empty(); }
    const std::string& Error() const;
    int BuildIndex() const { return state_ ? state_->buildIndex : -1; }

    // Loads only: whether the scene's objects may wake once built (default true).
    bool AllowSceneActivation() const { return state_ && state_->allowActivation; }
    void SetAllowSceneActivation(bool allow) {
        if (state_) state_->allowActivation = allow;
    }
    // Loads only: the built scene's objects have woken.
    bool IsActivated() const { return state_ && state_->activated; }

private:
    friend class SceneManager;
    enum class Kind : std::uint8_t { Load, Unload };
    struct State {
        Kind kind = Kind::Load;
        int buildIndex = -1;
        bool allowActivation = true;
        bool done = false;
        bool activated = false;
        std::string error;
        // Held-back loads: the scene's roots that were active in the data.
        std::vector<Ref<GameObject>> sleepingRoots;
    };
    explicit SceneOperation(std::shared_ptr<State> state) : state_(std::move(state)) {}
    std::shared_ptr<State> state_;
};

class SceneManager : public WorldSystem {
public:
    // Builds the scene of a build index as a new scene of the world, inside
    // a construction scope the manager holds open, leaving the loaded scenes be.
    using SceneBuilder = std::function<SceneBuild(World& world, int buildIndex)>;

    explicit SceneManager(World& world) : WorldSystem(world) {}

    // Scenes come from the world's SceneLoader (build.json of the data folder)
    // unless a builder is set here, as tests do; `sceneCount` says how many
    // build indices it serves (from 0), when that is known.
    void SetSceneBuilder(SceneBuilder builder, std::optional<int> sceneCount = std::nullopt) {
        builder_ = std::move(builder);
        builderSceneCount_ = sceneCount;
    }
    // Whether a load of this build index can find a scene: the builder's
    // count, else the scene loader's build.json lists it. Without either to
    // ask, true (the load will say).
    bool ListsBuildIndex(int buildIndex) const;

    Scene* GetActiveScene() const;
    // The active scene's build index; -1 when there is none or it has none.
    int ActiveSceneBuildIndex() const;

    // Loads at once, replacing the loaded scenes. Returns the error, empty on success.
    std::string LoadScene(int buildIndex);
    SceneOperation LoadSceneAsync(int buildIndex);
    // Unloads the loaded scene with this build index.
    SceneOperation UnloadSceneAsync(int buildIndex);

    void OnFrameEnd() override;

private:
    using State = SceneOperation::State;
    // Returns false when the operation waits for its activation.
    bool Carry(State& operation);
    void Build(State& operation);
    void Unload(State& operation);
    void Activate(State& operation);
    void Finish(State& operation, std::string error);
    Scene* FindLoaded(int buildIndex) const;

    SceneBuilder builder_;
    std::optional<int> builderSceneCount_;
    std::deque<std::shared_ptr<State>> pending_;
};

} // namespace Engine
