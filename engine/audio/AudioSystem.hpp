#pragma once
// The world's sound: the mixer, the listener, the outputs and the player's
// sound and music switches.
//
//  * Mixing runs only once an output is added (a device, a WAV capture);
//    without one, plays do nothing and no frame pays for sound.
//  * Render(seconds) is called by the session once per frame, pauses too:
//    it mixes that many seconds of samples (the running total of frame
//    times, rounded to the sample, so the count is the same on every run)
//    and hands them to every output. Plays of the frame start at the beginning
//    of its samples. While the application is paused the samples are silent
//    and no voice moves on: a resume continues the music where it was.
//  * Voices of a spatial source follow it: each frame their volume falls off
//    with its distance to the listener (full up to minDistance, nothing from
//    maxDistance, linear between). A source that goes away takes its
//    looping voices with it; its one-shots ring out, unless none of them was
//    heard yet (a pooled object switched off in the frame it was made).
//  * Switches: "SoundEnabled" (effects) and "MusicEnabled" in the settings
//    store, 1 or 0, default 1. LoadSettings reads them; a value that is
//    neither is logged once and read as 1. SetSoundEnabled/SetMusicEnabled
//    switch at once and store the value (a pause menu calls them).
#include "engine/audio/AudioMixer.hpp"
#include "engine/audio/AudioSink.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/WorldSystem.hpp"

#include <memory>
#include <vector>

namespace Engine {

class AudioListener;
class AudioSource;

inline constexpr const char* kSoundEnabledKey = "SoundEnabled";
inline constexpr const char* kMusicEnabledKey = "MusicEnabled";

class AudioSystem : public WorldSystem {
public:
    explicit AudioSystem(World& world);

    // --- outputs and the frame's mix
    // Adds an output and starts the mixing; returns the output.
    AudioSink& AddOutput(std::unique_ptr<AudioSink> output);
    bool IsMixing() const { return !outputs_.empty(); }
    void Render(double seconds);
    AudioMixer& Mixer() { return mixer_; }
    // Samples handed to the outputs so far.
    std::uint64_t SamplesRendered() const { return rendered_; }

    // --- sources and the listener (the components call these)
    VoiceHandle Play(AudioSource& source, SoundClip& clip);
    void Stop(const AudioSource& source);
    // The source is going: its looping voices stop, its one-shots ring out where they are.
    void Release(const AudioSource& source);
    void SetListener(AudioListener* listener);
    // The volume a spatial source has where it stands now (1 without a listener).
    float Falloff(const AudioSource& source) const;

    // --- the player's switches
    void LoadSettings();
    bool SoundEnabled() const { return !mixer_.GroupMuted(AudioGroup::Effects); }
    bool MusicEnabled() const { return !mixer_.GroupMuted(AudioGroup::Music); }
    void SetSoundEnabled(bool enabled);
    void SetMusicEnabled(bool enabled);

private:
    static constexpr std::size_t kChunk = 2048; // samples mixed at a time

    void FollowSources();
    void Store(const char* key, bool enabled);

    AudioMixer mixer_;
    std::vector<Ref<AudioSource>> owners_; // per voice slot: the source that plays it
    Ref<AudioListener> listener_;
    std::vector<std::unique_ptr<AudioSink>> outputs_;
    std::vector<float> mix_;
    std::vector<std::int16_t> pcm_;
    double clock_ = 0; // seconds of frames rendered, pauses included
    std::uint64_t rendered_ = 0;
};

} // namespace Engine
