/*
 * Turns a recipe of layers into mono float samples. Synthesise first passes each layer through
 * Sanitised, on which the later helpers rely for nonzero divisors and at least one note, then
 * fixes the buffer's size and adds the notes one by one through AddNote. Within a note each sample
 * goes from Wave through the noise mix, the low-pass and the high-pass to the envelope. Scaling
 * comes last, since the loudest sample is known only once all notes are summed.
 */
#include "engine/audio/SoundSynth.hpp"

#include "engine/scene/TypeBuilder.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Engine {

void SoundLayer::Describe(TypeBuilder<SoundLayer>& type) {
    type.Field("wave", &SoundLayer::wave)
        .Field("volume", &SoundLayer::volume)
        .Field("start", &SoundLayer::start)
        .Field("frequency", &SoundLayer::frequency)
        .Field("frequencyEnd", &SoundLayer::frequencyEnd)
        .Field("length", &SoundLayer::length)
        .Field("attack", &SoundLayer::attack)
        .Field("decay", &SoundLayer::decay)
        .Field("sustain", &SoundLayer::sustain)
        .Field("release", &SoundLayer::release)
        .Field("noise", &SoundLayer::noise)
        .Field("lowPass", &SoundLayer::lowPass)
        .Field("highPass", &SoundLayer::highPass)
        .Field("duty", &SoundLayer::duty)
        .Field("notes", &SoundLayer::notes)
        .Field("step", &SoundLayer::step)
        .Field("vibrato", &SoundLayer::vibrato);
}

namespace {

constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;
constexpr float kVibratoRate = 5.5f; // Hz

// xorshift32: the same white noise everywhere, whatever the standard library.
struct NoiseSource {
    // Must not be zero: the shifts and xors would keep it zero for good. Synthesise sets the
    // lowest bit of each seed for this reason.
    std::uint32_t state;
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

// One-pole low-pass: the share of the step taken towards the input each sample.
float PoleCoefficient(float cutoff) { return 1.0f - std::exp(-kTwoPi * cutoff / static_cast<float>(kAudioSampleRate)); }

// `phase` is the position in the period, from 0 up to 1. The triangle starts at -1, peaks at 1 for
// phase 0.5 and falls back; noise ignores the phase.
float Wave(Waveform wave, float phase, float duty, NoiseSource& noise) {
    switch (wave) {
    case Waveform::Sine: return std::sin(kTwoPi * phase);
    case Waveform::Square: return phase < duty ? 1.0f : -1.0f;
    case Waveform::Triangle: return 1.0f - 4.0f * std::abs(phase - 0.5f);
    case Waveform::Saw: return 2.0f * phase - 1.0f;
    case Waveform::Noise: return noise.Next();
    }
    return 0;
}

// The envelope's level `t` seconds into a note, before its release.
float HeldLevel(const SoundLayer& layer, float t) {
    if (t < layer.attack) return t / layer.attack;
    t -= layer.attack;
    // With attack 0.005, decay 0.05 and sustain 0.5, t = 0.03 is 0.025 s into the decay: 1 - 0.5 *
    // 0.5 = 0.75.
    if (t < layer.decay) return 1.0f - (1.0f - layer.sustain) * t / layer.decay;
    return layer.sustain;
}

// The release fades from the level reached at `length`, not from `sustain`, so a note shorter than
// its attack and decay ends without a jump.
float Envelope(const SoundLayer& layer, float t) {
    if (t <= layer.length) return HeldLevel(layer, t);
    float released = (t - layer.length) / layer.release;
    return released >= 1 ? 0 : HeldLevel(layer, layer.length) * (1 - released);
}

// Data may hold any numbers: keep each in the range where it means something.
SoundLayer Sanitised(SoundLayer layer) {
    const float nyquist = 0.5f * static_cast<float>(kAudioSampleRate);
    layer.start = std::max(layer.start, 0.0f);
    layer.frequency = std::clamp(layer.frequency, 1.0f, nyquist);
    layer.frequencyEnd = layer.frequencyEnd > 0 ? std::clamp(layer.frequencyEnd, 1.0f, nyquist) : layer.frequency;
    layer.length = std::clamp(layer.length, 0.0f, 60.0f);
    // Attack, decay and release are divisors later, hence a small floor instead of zero.
    layer.attack = std::max(layer.attack, 1e-4f);
    layer.decay = std::max(layer.decay, 1e-4f);
    layer.sustain = std::clamp(layer.sustain, 0.0f, 1.0f);
    layer.release = std::max(layer.release, 1e-4f);
    layer.noise = std::clamp(layer.noise, 0.0f, 1.0f);
    layer.duty = std::clamp(layer.duty, 0.01f, 0.99f);
    layer.step = std::max(layer.step, 0.0f);
    if (layer.notes.empty()) layer.notes.push_back(0);
    return layer;
}

float NoteSeconds(const SoundLayer& layer) { return layer.length + layer.release; }

// Needs at least one note, or size() - 1 wraps round. Three notes with the default times end at 0
// + 2 * 0.25 + 0.25 = 0.75 s.
float LayerEnd(const SoundLayer& layer) {
    return layer.start + static_cast<float>(layer.notes.size() - 1) * layer.step + NoteSeconds(layer);
}

// Adds one note to what `out` already holds. Filter state and phase start from zero for each note,
// and `out` must not be empty when `wrap` is set, because of the modulo.
void AddNote(const SoundLayer& layer, float semitones, float start, std::uint32_t seed, std::vector<float>& out,
             bool wrap) {
    const auto rate = static_cast<float>(kAudioSampleRate);
    const auto first = static_cast<std::size_t>(std::lround(start * rate));
    const auto count = static_cast<std::size_t>(std::lround(NoteSeconds(layer) * rate));
    // Twelve semitones double the pitch: 440 Hz becomes 880 Hz.
    const float transpose = std::exp2(semitones / 12.0f);
    const float glide = std::log2(layer.frequencyEnd / layer.frequency);
    // A share of 1 makes `low` follow the sample, and 0 keeps `drift` at zero, so an unset filter
    // changes nothing.
    const float lowPass = layer.lowPass > 0 ? PoleCoefficient(layer.lowPass) : 1.0f;
    const float highPass = layer.highPass > 0 ? PoleCoefficient(layer.highPass) : 0.0f;
    // Most notes hold one pitch: their phase step is worked out once.
    const bool steady = glide == 0 && layer.vibrato == 0;
    const float steadyStep = layer.frequency * transpose / rate;
    NoiseSource noise{seed};
    float phase = 0, low = 0, drift = 0;
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t at = first + i;
        if (at >= out.size()) {
            if (!wrap) break;
            at %= out.size();
        }
        const float t = static_cast<float>(i) / rate;
        float step = steadyStep;
        if (!steady) {
            // The glide runs evenly in octaves over hold and release together, so the end pitch is
            // reached as the note dies away.
            float octaves = glide * t / NoteSeconds(layer);
            if (layer.vibrato != 0) octaves += layer.vibrato / 12.0f * std::sin(kTwoPi * kVibratoRate * t);
            step *= std::exp2(octaves);
        }
        float sample = Wave(layer.wave, phase, layer.duty, noise);
        if (layer.noise > 0) sample = (1 - layer.noise) * sample + layer.noise * noise.Next();
        phase += step;
        phase -= std::floor(phase);
        low += lowPass * (sample - low);
        drift += highPass * (low - drift); // what the high-pass takes away
        out[at] += (low - drift) * Envelope(layer, t) * layer.volume;
    }
}

} // namespace

std::vector<float> Synthesise(const SoundRecipe& recipe) {
    std::vector<SoundLayer> layers;
    for (const SoundLayer& layer : recipe.layers) layers.push_back(Sanitised(layer));
    float seconds = recipe.length;
    // A positive length wins over the layers: what runs past it is cut, or wrapped in a loop.
    if (seconds <= 0)
        for (const SoundLayer& layer : layers) seconds = std::max(seconds, LayerEnd(layer));
    seconds = std::min(seconds, 120.0f);
    std::vector<float> samples(static_cast<std::size_t>(std::lround(seconds * kAudioSampleRate)), 0.0f);
    if (samples.empty()) return samples;

    std::uint32_t seed = 0x9E3779B9u;
    for (const SoundLayer& layer : layers)
        for (std::size_t note = 0; note < layer.notes.size(); ++note) {
            seed = seed * 1664525u + 1013904223u; // each note its own noise
            AddNote(layer, layer.notes[note], layer.start + static_cast<float>(note) * layer.step, seed | 1u, samples,
                    recipe.loop);
        }

    float loudest = 0;
    for (float sample : samples) loudest = std::max(loudest, std::abs(sample));
    // A silent sum would make the division below one by zero.
    if (loudest <= 0) return {};
    // A sum peaking at 1.6 with peak 0.8 is scaled by 0.5.
    const float scale = std::clamp(recipe.peak, 0.0f, 1.0f) / loudest;
    for (float& sample : samples) sample *= scale;
    return samples;
}

} // namespace Engine
