#pragma once
// Keeps the controllers a test reads from text alive for the whole test, as
// the asset store does in the game.
#include "engine/animation/AnimatorControllerLoader.hpp"

#include <memory>
#include <string>
#include <vector>

namespace AnimationTest {

class ControllerShelf {
public:
    Engine::StateMachineBehaviourFactory behaviours;

    Engine::AnimatorController* Read(const std::string& text) {
        shelf_.push_back(Engine::ReadAnimatorController(text, "test.json", behaviours));
        return shelf_.back().get();
    }

private:
    std::vector<std::unique_ptr<Engine::AnimatorController>> shelf_;
};

} // namespace AnimationTest
