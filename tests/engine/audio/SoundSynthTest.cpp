/*
 * Builds small sound recipes, renders them with Engine::Synthesise and measures the returned
 * samples. The measurements are clip length, loudest sample, sign changes and summed squares, so
 * the tests depend on audible properties and not on stored waveforms. Layers start from one plain
 * sine helper, and each test changes just the fields it is about. Repeatability is the exception:
 * there two whole renders are compared sample by sample.
 */
#include "engine/audio/SoundSynth.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using Engine::kAudioSampleRate;
using Engine::SoundLayer;
using Engine::SoundRecipe;
using Engine::Waveform;

// The fields not set here keep SoundLayer's defaults, so a change to those defaults reaches the
// tests that use this helper.
SoundLayer Tone(float frequency, float length, float release) {
    SoundLayer layer;
    layer.wave = Waveform::Sine;
    layer.frequency = frequency;
    layer.length = length;
    layer.release = release;
    layer.sustain = 1;
    return layer;
}

// An empty clip gives 0, and so does a silent one.
float Peak(const std::vector<float>& samples) {
    float peak = 0;
    for (float sample : samples) peak = std::max(peak, std::abs(sample));
    return peak;
}

// Looks at neighbouring pairs within [from, to), so samples must hold at least to elements. Zero
// counts as not negative: -1, 0, 1 is one crossing, while 1, 0, 1 is none.
int ZeroCrossings(const std::vector<float>& samples, std::size_t from, std::size_t to) {
    int crossings = 0;
    for (std::size_t i = from + 1; i < to; ++i) crossings += (samples[i - 1] < 0) != (samples[i] < 0);
    return crossings;
}

// The sum is not divided by the number of samples, so stretches of silence add nothing and a
// clip's padding does not change the result.
float Energy(const std::vector<float>& samples) {
    float sum = 0;
    for (float sample : samples) sum += sample * sample;
    return sum;
}

} // namespace

TEST(SoundSynth, AClipLastsUntilItsLastNoteIsReleasedAndItsLoudestSampleIsThePeak) {
    SoundRecipe recipe;
    SoundLayer run = Tone(440, 0.1f, 0.05f);
    run.notes = {0, 4, 7};
    run.step = 0.2f;
    run.start = 0.05f;
    recipe.layers = {run};
    // This is an amplitude; that the clip also lasts 0.6 seconds is a coincidence of the numbers.
    recipe.peak = 0.6f;
    std::vector<float> samples = Engine::Synthesise(recipe);
    // 0.05 start + two steps of 0.2 + the last note's 0.1 and 0.05 release.
    EXPECT_EQ(samples.size(), static_cast<std::size_t>(std::lround(0.6 * kAudioSampleRate)));
    EXPECT_NEAR(Peak(samples), 0.6f, 1e-5f);
    EXPECT_EQ(samples.front(), 0.0f); // nothing before the layer's start
}

TEST(SoundSynth, TheSameRecipeGivesTheSameSamplesNoiseIncluded) {
    SoundRecipe recipe;
    SoundLayer hiss = Tone(300, 0.2f, 0.1f);
    hiss.wave = Waveform::Noise;
    hiss.lowPass = 2000;
    SoundLayer buzz = Tone(200, 0.1f, 0.1f);
    buzz.wave = Waveform::Square;
    buzz.noise = 0.5f;
    recipe.layers = {hiss, buzz};
    // The two calls are compared for exact equality, so noise must restart from the same state on
    // each call and nothing may carry over from one render to the next.
    EXPECT_EQ(Engine::Synthesise(recipe), Engine::Synthesise(recipe));
}

TEST(SoundSynth, AGlideUpCrossesZeroMoreOftenAtTheEndThanAtTheStart) {
    SoundRecipe recipe;
    SoundLayer sweep = Tone(200, 0.5f, 0.01f);
    sweep.frequencyEnd = 1600;
    recipe.layers = {sweep};
    std::vector<float> samples = Engine::Synthesise(recipe);
    const std::size_t tenth = samples.size() / 10;
    // The second tenth is compared with the last but one, which keeps the clip's very start and
    // its 0.01 s release out of the count. A glide in equal ratios across the clip is near 273 Hz
    // in the first window and 1171 Hz in the second, a factor of about 4.3. A glide in equal steps
    // of hertz would give roughly 410 and 1390, only about 3.4, and fail.
    EXPECT_GT(ZeroCrossings(samples, samples.size() - 2 * tenth, samples.size() - tenth),
              4 * ZeroCrossings(samples, tenth, 2 * tenth));
}

TEST(SoundSynth, ALowPassTakesTheHighsOutOfNoiseAndAHighPassTheLows) {
    // Peak normalisation is off the table here: compare before it, through the layers' share.
    auto noiseEnergy = [](float lowPass, float highPass) {
        SoundRecipe recipe;
        SoundLayer hiss = Tone(100, 0.3f, 0.01f);
        hiss.wave = Waveform::Noise;
        hiss.lowPass = lowPass;
        hiss.highPass = highPass;
        SoundLayer reference = Tone(1000, 0.3f, 0.01f); // fixed loudness to measure against
        // The hiss is over after 0.31 s, so a start at 1 s puts the two layers in separate parts
        // of the clip. One scale factor for the whole clip then cancels out in the ratio of their
        // energies.
        reference.start = 1;
        recipe.layers = {hiss, reference};
        std::vector<float> samples = Engine::Synthesise(recipe);
        std::vector<float> noise(samples.begin(), samples.begin() + kAudioSampleRate);
        std::vector<float> tone(samples.begin() + kAudioSampleRate, samples.end());
        return Energy(noise) / Energy(tone);
    };
    const float open = noiseEnergy(0, 0);
    EXPECT_LT(noiseEnergy(500, 0), 0.2f * open);
    EXPECT_LT(noiseEnergy(0, 8000), 0.6f * open);
}

TEST(SoundSynth, ALoopingClipWrapsWhatRingsPastItsEndToItsStart) {
    SoundRecipe recipe;
    SoundLayer late = Tone(440, 0.2f, 0.3f);
    late.start = 0.4f;
    recipe.layers = {late};
    recipe.length = 0.5f; // the note rings 0.4 s past the end
    std::vector<float> once = Engine::Synthesise(recipe);
    recipe.loop = true;
    std::vector<float> looped = Engine::Synthesise(recipe);
    // Looping must not lengthen the clip: the 0.4 s tail is folded into the existing samples.
    ASSERT_EQ(once.size(), looped.size());
    const std::size_t early = kAudioSampleRate / 10; // 0.1 s in: inside the wrapped tail
    EXPECT_EQ(once[early], 0.0f);
    EXPECT_NE(looped[early], 0.0f);
}

TEST(SoundSynth, ARecipeWithoutSoundGivesNoSamplesAndWildNumbersStayInRange) {
    SoundRecipe silent;
    EXPECT_TRUE(Engine::Synthesise(silent).empty());
    SoundLayer wild = Tone(-5, -1, -1);
    wild.attack = -3;
    wild.frequencyEnd = 1e9f;
    wild.lowPass = 1e9f;
    wild.duty = 7;
    silent.layers = {wild};
    silent.peak = 5;
    std::vector<float> samples = Engine::Synthesise(silent);
    // This has to be checked sample by sample, because Peak would hide a NaN: std::max keeps its
    // first argument when the comparison with NaN is false.
    for (float sample : samples) ASSERT_TRUE(std::isfinite(sample));
    EXPECT_LE(Peak(samples), 1.0f);
}
