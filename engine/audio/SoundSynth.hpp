#pragma once
// The small synthesiser that builds every sound clip from numbers kept in
// data: each layer is one note (or a run of notes) of a wave shape, gliding
// from its pitch to an end pitch, shaped by an attack-decay-sustain-release
// envelope, mixed with white noise and passed through a one-pole low-pass and
// high-pass filter. A clip sums its layers and is scaled so that its loudest
// sample has the clip's peak. Deterministic: the noise has a fixed seed per
// layer, so a clip is the same on every machine and every run.
#include <cstdint>
#include <vector>

namespace Engine {

template <class T> class TypeBuilder;

inline constexpr int kAudioSampleRate = 44100; // mono, the rate of every clip and of the mix

enum class Waveform : std::uint8_t { Sine, Square, Triangle, Saw, Noise };

struct SoundLayer {
    Waveform wave = Waveform::Sine;
    float volume = 1;         // of this layer against the others
    float start = 0;          // seconds into the clip
    float frequency = 440;    // Hz, at the start of each note
    float frequencyEnd = 0;   // Hz at the note's end (glides exponentially); 0: no glide
    float length = 0.2f;      // seconds each note holds before its release
    float attack = 0.005f;    // seconds from silence to full
    float decay = 0.05f;      // seconds from full down to the sustain level
    float sustain = 0.5f;     // level held until the note's length
    float release = 0.05f;    // seconds from the sustain level to silence, after the length
    float noise = 0;          // 0..1: share of white noise mixed into the wave
    float lowPass = 0;        // Hz, cut-off of the low-pass filter; 0: none
    float highPass = 0;       // Hz, cut-off of the high-pass filter; 0: none
    float duty = 0.5f;        // square wave: share of the period spent high
    std::vector<float> notes; // semitones from `frequency`, one note each `step` s; empty: one note
    float step = 0.25f;
    float vibrato = 0; // semitones of a 5.5 Hz wobble

    static void Describe(TypeBuilder<SoundLayer>& type);
};

struct SoundRecipe {
    std::vector<SoundLayer> layers;
    float peak = 0.8f; // the loudest sample, 0..1
    float length = 0;  // seconds; 0: until the last layer's last release ends
    bool loop = false; // the clip repeats: what rings past its length wraps to its start
};

// The clip's samples at kAudioSampleRate; empty when the recipe makes no sound.
std::vector<float> Synthesise(const SoundRecipe& recipe);

} // namespace Engine
