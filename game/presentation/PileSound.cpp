/*
 * Play counts the carried items over all stacks, has PitchFor turn the count into a pitch, and
 * sets it on the source before playing.
 */
#include "game/presentation/PileSound.hpp"

#include "engine/scene/TypeBuilder.hpp"

#include <algorithm>
#include <cmath>

void PileSound::Describe(Engine::TypeBuilder<PileSound>& type) {
    type.Field("source", &PileSound::source)
        .Field("inventory", &PileSound::inventory)
        .Field("semitonesPerItem", &PileSound::semitonesPerItem)
        .Field("highestPitch", &PileSound::highestPitch)
        .Operation("Play", &PileSound::Play);
}

float PileSound::PitchFor(int carried) const {
    // Twelve semitones double the pitch, and the first item adds nothing: at 0.3 each, 11 items
    // give 2^(3/12), about 1.19.
    const float rise = std::exp2(semitonesPerItem * static_cast<float>(std::max(carried - 1, 0)) / 12.0f);
    // The upper bound is lifted to at least 0.125, because std::clamp is undefined when its bounds
    // are crossed.
    return std::clamp(rise, 0.125f, std::max(highestPitch, 0.125f));
}

void PileSound::Play() {
    Engine::AudioSource* played = source.Get();
    if (!played) return;
    int carried = 0;
    if (const Items::Inventory* held = inventory.Get())
        for (const Items::ArrowData& stack : held->Items) carried += std::max(stack.amount, 0);
    played->SetPitch(PitchFor(carried));
    played->Play();
}
