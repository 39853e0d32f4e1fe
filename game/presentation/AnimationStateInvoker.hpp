#pragma once
// Raises a hook once per play of the animator state that carries it: at the
// update in which the state's normalized time passes `offset` within the
// current play (offset 0: at the start of each play). A state that does not
// loop has one play.
//
// In a controller file the hook's listeners name operations of the animated
// object's components; they take no argument:
//
//   {"type": "AnimationStateInvoker", "offset": 0.4,
//    "OnStateEvent": [{"component": "PlayerDamage", "operation": "ShowProjectile"}]}
#include "engine/animation/StateMachineBehaviour.hpp"
#include "engine/scene/Event.hpp"

#include <memory>
#include <vector>

namespace Engine {
class DataNode;
struct OperationInfo;
class TypeInfo;
class TypeRegistry;
} // namespace Engine

class AnimationStateInvoker : public Engine::StateMachineBehaviour {
public:
    // A listener of the controller file, bound to the animated object when the state is first entered.
    struct Listener {
        const Engine::TypeInfo* component = nullptr;
        const Engine::OperationInfo* operation = nullptr;
    };

    // Reads the behaviour's keys of a controller file; throws Engine::DataError.
    static std::unique_ptr<Engine::StateMachineBehaviour> Make(const Engine::DataNode& fields,
                                                               const Engine::TypeRegistry& registry);

    AnimationStateInvoker() = default;
    AnimationStateInvoker(float offset, std::vector<Listener> listeners);

    Engine::Event<> OnStateEvent;

    void OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo& state, int layer) override;
    void OnStateUpdate(Engine::Animator& animator, const Engine::AnimatorStateInfo& state, int layer) override;

private:
    void Bind(Engine::Animator& animator);

    float offset = 0; // 0 to 1: the point of each play at which the hook is raised
    std::vector<Listener> listeners_;
    bool bound_ = false;
    long raisedPlay_ = -1; // the last play whose hook was raised, since the state was entered
};
