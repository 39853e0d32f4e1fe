/*
 * Tests the mixer alone, with no world or output device. Clips are generated from a recipe,
 * started with Play, and pulled through Mix into plain float buffers; mixing is also what moves
 * time forward, so every duration here is a number of samples. The tests cover playback sample by
 * sample, the limits per clip and on voices in total, muting, and the ceiling on the summed
 * signal.
 */
#include "engine/audio/AudioMixer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using Engine::AudioGroup;
using Engine::AudioMixer;
using Engine::PlayRequest;
using Engine::SoundClip;

// A clip of a known shape: a steady tone of `seconds`.
struct TestClip {
    // The very short attack and release leave a nearly square-edged tone, loud from start to end.
    // OnEnable is called by hand because no world does it here, and it comes after the recipe and
    // the limit are set.
    explicit TestClip(float seconds, int limitCount = 8, float limitWindow = 0.1f, float peak = 0.5f) {
        Engine::SoundRecipe recipe;
        Engine::SoundLayer tone;
        tone.frequency = 441;
        tone.length = seconds;
        tone.attack = 1e-4f;
        tone.sustain = 1;
        tone.release = 1e-4f;
        recipe.layers = {tone};
        recipe.peak = peak;
        clip.SetRecipe(recipe);
        clip.SetLimit(limitCount, limitWindow);
        clip.OnEnable();
    }
    SoundClip clip;
};

std::vector<float> Mix(AudioMixer& mixer, std::size_t count) {
    std::vector<float> out(count);
    mixer.Mix(out);
    return out;
}

float Peak(const std::vector<float>& samples) {
    float peak = 0;
    for (float sample : samples) peak = std::max(peak, std::abs(sample));
    return peak;
}

} // namespace

TEST(AudioMixer, AVoicePlaysItsClipSampleForSampleAtItsVolumeAndThenFreesItself) {
    TestClip tone(0.05f);
    AudioMixer mixer;
    Engine::VoiceHandle voice = mixer.Play({&tone.clip, AudioGroup::Effects, 0.5f});
    // Ten samples more than the clip has, so that the end of the voice and the silence after it
    // fall within this buffer.
    std::vector<float> out = Mix(mixer, tone.clip.Samples().size() + 10);
    for (std::size_t i = 0; i < tone.clip.Samples().size(); ++i)
        ASSERT_FLOAT_EQ(out[i], 0.5f * tone.clip.Samples()[i]) << "sample " << i;
    EXPECT_EQ(out.back(), 0.0f);
    EXPECT_FALSE(mixer.IsPlaying(voice));
    EXPECT_EQ(mixer.PlayingCount(), 0);
}

TEST(AudioMixer, PitchTwoPlaysTheClipInHalfTheSamplesAndALoopGoesOn) {
    TestClip tone(0.1f);
    const std::size_t length = tone.clip.Samples().size();
    AudioMixer mixer;
    Engine::VoiceHandle fast = mixer.Play({&tone.clip, AudioGroup::Effects, 1, 2});
    // At double pitch half the length is enough; the two extra samples cover rounding at the end.
    Mix(mixer, length / 2 + 2);
    EXPECT_FALSE(mixer.IsPlaying(fast));

    Engine::VoiceHandle looping = mixer.Play({&tone.clip, AudioGroup::Music, 1, 1, true});
    std::vector<float> out = Mix(mixer, 3 * length);
    EXPECT_TRUE(mixer.IsPlaying(looping));
    // Index 2 * length + 100 matches sample 100 of the clip only if each round follows the last
    // without a gap.
    EXPECT_FLOAT_EQ(out[2 * length + 100], tone.clip.Samples()[100]); // the third time round
}

TEST(AudioMixer, TheSameClipSoundsAtMostItsLimitWithinItsWindowTheOldestTakenOver) {
    TestClip pop(0.5f, 3, 0.1f);
    AudioMixer mixer;
    std::vector<Engine::VoiceHandle> plays;
    for (int i = 0; i < 5; ++i) {
        plays.push_back(mixer.Play({&pop.clip}));
        Mix(mixer, 100); // well inside the window
    }
    // The limit is three within 0.1 s, and the five plays start within 400 samples, about 9 ms.
    // The fourth takes over plays[0] and the fifth plays[1], which leaves the last three.
    EXPECT_EQ(mixer.PlayingCount(), 3);
    EXPECT_FALSE(mixer.IsPlaying(plays[0]));
    EXPECT_FALSE(mixer.IsPlaying(plays[1]));
    EXPECT_TRUE(mixer.IsPlaying(plays[2]));
    EXPECT_TRUE(mixer.IsPlaying(plays[4]));

    // Past the window the old plays no longer count: a new one joins them.
    Mix(mixer, static_cast<std::size_t>(0.15 * Engine::kAudioSampleRate));
    Engine::VoiceHandle later = mixer.Play({&pop.clip});
    // The three old voices still sound, since the tone lasts 0.5 s, so the limit counts recent
    // starts and not sounding voices.
    EXPECT_EQ(mixer.PlayingCount(), 4);
    EXPECT_TRUE(mixer.IsPlaying(plays[2]) && mixer.IsPlaying(later));
}

TEST(AudioMixer, PastTheVoiceLimitANewPlayTakesTheOldestEffectAndLeavesTheMusic) {
    TestClip music(2), effect(2);
    AudioMixer mixer(3);
    Engine::VoiceHandle song = mixer.Play({&music.clip, AudioGroup::Music, 1, 1, true});
    Mix(mixer, 10);
    Engine::VoiceHandle first = mixer.Play({&effect.clip});
    Mix(mixer, 10);
    Engine::VoiceHandle second = mixer.Play({&effect.clip});
    Mix(mixer, 10);
    Engine::VoiceHandle third = mixer.Play({&music.clip}); // another clip, so only the voice limit applies
    // The song is the oldest voice of all, yet the first effect gives way, as music is passed over
    // in the choice.
    EXPECT_TRUE(mixer.IsPlaying(song));
    EXPECT_FALSE(mixer.IsPlaying(first));
    EXPECT_TRUE(mixer.IsPlaying(second) && mixer.IsPlaying(third));
    // The slot is used again under a new generation, which is how the old handle can tell that its
    // voice is gone.
    EXPECT_EQ(third.slot, first.slot);
    EXPECT_NE(third.generation, first.generation);
}

TEST(AudioMixer, AMutedGroupIsSilentButItsVoicesRunOnInTime) {
    TestClip music(1), effect(1);
    // The reference plays only the music and is mixed by the same amounts, so both stay at the
    // same position and their buffers can be compared exactly.
    AudioMixer mixer, reference;
    for (AudioMixer* m : {&mixer, &reference}) m->Play({&music.clip, AudioGroup::Music, 1, 1, true});
    mixer.Play({&effect.clip});
    mixer.SetGroupMuted(AudioGroup::Effects, true);
    EXPECT_EQ(Mix(mixer, 2000), Mix(reference, 2000)); // only the music is heard

    mixer.SetGroupMuted(AudioGroup::Music, true);
    mixer.SetGroupMuted(AudioGroup::Effects, false);
    // The music is muted during these 3000 samples. A mixer that held muted voices still would
    // fall that far behind the reference.
    Mix(mixer, 3000);
    Mix(reference, 3000);
    mixer.SetGroupMuted(AudioGroup::Music, false);
    mixer.SetGroupMuted(AudioGroup::Effects, true);
    // Switched on again, the music is where it would have been had it never been muted.
    EXPECT_EQ(Mix(mixer, 2000), Mix(reference, 2000));
}

// Forty equal tones start together, so their peaks fall on the same samples and add up to about 40
// times full scale. Each has its own clip, which keeps the limit per clip out of play, and the
// mixer has room for all forty.
TEST(AudioMixer, NoPileOfLoudVoicesEverPassesTheCeiling) {
    std::vector<std::unique_ptr<TestClip>> clips;
    AudioMixer mixer(40);
    for (int i = 0; i < 40; ++i) {
        clips.push_back(std::make_unique<TestClip>(0.3f, 8, 0.1f, 1.0f));
        mixer.Play({&clips.back()->clip});
    }
    std::vector<float> out = Mix(mixer, 8000);
    EXPECT_LE(Peak(out), Engine::kMixCeiling + 1e-6f);
    EXPECT_GT(Peak(out), 0.8f * Engine::kMixCeiling); // loud, not smothered
    // A quiet voice alone passes untouched once the limiter has let go.
    mixer.StopAll();
    // Two seconds of silence give the limiter time to return to full gain; otherwise the quiet
    // tone would come out below its 0.3.
    Mix(mixer, Engine::kAudioSampleRate * 2);
    TestClip quiet(0.05f, 8, 0.1f, 0.3f);
    mixer.Play({&quiet.clip});
    EXPECT_NEAR(Peak(Mix(mixer, 1000)), 0.3f, 0.01f);
}
