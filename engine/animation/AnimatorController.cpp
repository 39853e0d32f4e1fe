/*
 * Answers by-name lookups with an index or -1, and clip questions through ClipOf, so that a state
 * without a clip counts as one second long and not looping.
 */
#include "engine/animation/AnimatorController.hpp"

namespace Engine {

std::uint32_t StringToHash(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (char c : name) {
        // Without the cast, bytes above 127 would be sign-extended where char is signed and give
        // another hash on such platforms.
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return hash;
}

int AnimatorController::FindParameter(std::string_view parameterName) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == parameterName) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindState(std::string_view stateName) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

const AnimationClip* AnimatorController::ClipOf(const AnimatorState& state) const {
    return state.clip >= 0 ? &clips[static_cast<std::size_t>(state.clip)] : nullptr;
}

float AnimatorController::LengthOf(const AnimatorState& state) const {
    const AnimationClip* clip = ClipOf(state);
    return clip ? clip->length : 1.0f;
}

bool AnimatorController::LoopsOf(const AnimatorState& state) const {
    const AnimationClip* clip = ClipOf(state);
    return clip && clip->loop;
}

} // namespace Engine
