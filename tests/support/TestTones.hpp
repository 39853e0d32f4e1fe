#pragma once
// Steady sine tones for the sound tests: full level for their length, with
// edges short enough that a tone's samples can be counted and timed.
#include "engine/audio/SoundClip.hpp"

#include <memory>
#include <vector>

namespace TestSupport {

// A tone of `seconds` at `frequency` Hz, ready to play; `clips` owns it.
inline Engine::SoundClip& MakeTone(std::vector<std::unique_ptr<Engine::SoundClip>>& clips, float seconds,
                                   float frequency = 440) {
    auto& clip = *clips.emplace_back(std::make_unique<Engine::SoundClip>());
    Engine::SoundRecipe recipe;
    Engine::SoundLayer layer;
    layer.frequency = frequency;
    layer.length = seconds;
    layer.attack = 1e-4f;
    layer.sustain = 1;
    layer.release = 1e-4f;
    recipe.layers = {layer};
    clip.SetRecipe(recipe);
    return clip;
}

} // namespace TestSupport
