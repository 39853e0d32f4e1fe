/*
 * Ties a clip's described fields to its samples: the recipe fields are filled from data or by
 * SetRecipe, and OnEnable turns them into samples_ through Synthesise.
 */
#include "engine/audio/SoundClip.hpp"

#include "engine/scene/TypeBuilder.hpp"

namespace Engine {

void SoundClip::Describe(TypeBuilder<SoundClip>& type) {
    type.Field("layers", &SoundClip::layers_)
        .Field("peak", &SoundClip::peak_)
        .Field("length", &SoundClip::length_)
        .Field("loop", &SoundClip::loop_)
        .Field("limitCount", &SoundClip::limitCount_)
        .Field("limitWindow", &SoundClip::limitWindow_);
}

void SoundClip::SetRecipe(const SoundRecipe& recipe) {
    layers_ = recipe.layers;
    peak_ = recipe.peak;
    length_ = recipe.length;
    loop_ = recipe.loop;
}

// The braces fill SoundRecipe by position, so this order must match its members.
void SoundClip::OnEnable() { samples_ = Synthesise({layers_, peak_, length_, loop_}); }

} // namespace Engine
