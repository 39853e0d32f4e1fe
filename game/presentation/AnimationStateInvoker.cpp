/*
 * Turns the progress of an animator state into calls on the animated object's components. Make
 * checks the controller data and resolves each listener to a component type and an operation,
 * before any object is known. The first OnStateEnter binds those pairs to the components of the
 * animator's object, and OnStateUpdate raises the hook when a new play reaches the offset.
 */
#include "game/presentation/AnimationStateInvoker.hpp"

#include "engine/animation/Animator.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/scene/DataNode.hpp"
#include "engine/scene/TypeRegistry.hpp"

#include <algorithm>
#include <cmath>

std::unique_ptr<Engine::StateMachineBehaviour> AnimationStateInvoker::Make(const Engine::DataNode& fields,
                                                                           const Engine::TypeRegistry& registry) {
    fields.ExpectOnly({"offset", "OnStateEvent"});
    float offset = 0;
    if (const Engine::DataNode* node = fields.Find("offset")) {
        double value = node->AsNumber();
        // Written as a negated range test so that a value that is not a number is refused too, as
        // it fails both comparisons.
        if (!(value >= 0 && value <= 1)) throw Engine::DataError(node->Line(), "\"offset\" must lie in 0 to 1");
        offset = static_cast<float>(value);
    }
    std::vector<Listener> listeners;
    if (const Engine::DataNode* hook = fields.Find("OnStateEvent")) {
        for (const Engine::DataNode& entry : hook->Items()) {
            entry.ExpectOnly({"component", "operation"});
            const Engine::DataNode& componentNode = entry.Get("component");
            const Engine::TypeInfo* type = registry.Find(componentNode.AsText());
            if (!type || type->Category() != Engine::TypeCategory::Component)
                throw Engine::DataError(componentNode.Line(),
                                        "\"" + componentNode.AsText() + "\" is not a registered component type");
            const Engine::DataNode& operationNode = entry.Get("operation");
            const Engine::OperationInfo* operation = type->FindOperation(operationNode.AsText());
            // The hook passes no arguments, so an operation with parameters is refused at reading,
            // with the line of the entry, instead of at the first raise.
            if (!operation || !operation->parameters.empty())
                throw Engine::DataError(operationNode.Line(), type->Name() + " has no operation \"" +
                                                                  operationNode.AsText() + "\" without arguments");
            listeners.push_back({type, operation});
        }
    }
    return std::make_unique<AnimationStateInvoker>(offset, std::move(listeners));
}

AnimationStateInvoker::AnimationStateInvoker(float offset, std::vector<Listener> listeners)
    : offset(offset), listeners_(std::move(listeners)) {}

void AnimationStateInvoker::Bind(Engine::Animator& animator) {
    // Binding happens once per invoker. Bindings are added to the event, so doing it again at each
    // entry would make one raise call a listener several times.
    bound_ = true;
    const auto& components = animator.GetGameObject().Components();
    for (const Listener& listener : listeners_) {
        auto found = std::find_if(components.begin(), components.end(),
                                  [&](auto& component) { return listener.component->IsInstance(*component); });
        // A controller shared by objects without that component reaches nobody there.
        if (found == components.end()) continue;
        OnStateEvent.AddBinding(
            {found->get(), listener.component, listener.operation, Engine::EventBinding::Arguments::None, nullptr});
    }
}

void AnimationStateInvoker::OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo&, int) {
    if (!bound_) Bind(animator);
    // Below every play number, so play 0 can raise the hook again each time the state is entered.
    raisedPlay_ = -1;
}

void AnimationStateInvoker::OnStateUpdate(Engine::Animator&, const Engine::AnimatorStateInfo& state, int) {
    // The latest play whose `offset` point the state has reached.
    long play = static_cast<long>(std::floor(state.normalizedTime - offset));
    // With an offset of 0.4, time 0.3 gives play -1, 0.5 gives 0 and 1.5 gives 1. Without looping
    // the last is held at 0, so time running past the end raises nothing more.
    if (!state.loop) play = std::min(play, 0L);
    // Later updates within the same play stop here. If one update jumps over several plays, the
    // hook is raised once, for the latest.
    if (play < 0 || play <= raisedPlay_) return;
    raisedPlay_ = play;
    OnStateEvent.Invoke();
}
