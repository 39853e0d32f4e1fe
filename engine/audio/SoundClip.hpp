#pragma once
// A sound clip: an asset whose samples the synthesiser builds once, when the
// asset is loaded, from the recipe in its data (SoundSynth.hpp). No sound
// file is read. The clip also says how often it may sound at once: at most
// `limitCount` plays that started within `limitWindow` seconds; a play past
// that takes over the oldest of them, so a burst never stacks into a roar.
#include "engine/audio/SoundSynth.hpp"
#include "engine/scene/Asset.hpp"

#include <cstdint>
#include <span>
#include <vector>

namespace Engine {

class SoundClip : public Asset {
public:
    // Fields: layers, peak, length, loop, limitCount, limitWindow.
    static void Describe(TypeBuilder<SoundClip>& type);

    // Synthesises the samples from the fields (again, when called again).
    void OnEnable() override;

    std::span<const float> Samples() const { return samples_; }
    bool Loop() const { return loop_; }
    int LimitCount() const { return limitCount_ < 1 ? 1 : limitCount_; }
    float LimitWindow() const { return limitWindow_ > 0 ? limitWindow_ : 0; }
    float Seconds() const { return static_cast<float>(samples_.size()) / kAudioSampleRate; }
    // Voices the clip started this run (what played, for tests and tuning).
    std::uint64_t Plays() const { return plays_; }
    void CountPlay() { ++plays_; }

    // For clips made in code; takes effect at the next OnEnable.
    void SetRecipe(const SoundRecipe& recipe);
    void SetLimit(int count, float windowSeconds) { limitCount_ = count, limitWindow_ = windowSeconds; }

private:
    std::vector<SoundLayer> layers_;
    float peak_ = 0.8f;
    float length_ = 0;
    bool loop_ = false;
    std::int32_t limitCount_ = 3;
    float limitWindow_ = 0.1f;
    std::vector<float> samples_;
    std::uint64_t plays_ = 0;
};

} // namespace Engine
