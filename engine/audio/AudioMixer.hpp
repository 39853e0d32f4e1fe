#pragma once
// The mixer: a fixed set of voices, each playing one clip at its volume and
// pitch in a group (effects, music), summed into a buffer by our own code, so
// that what it gives the device is exact and repeatable (a WAV capture holds
// the same samples). It takes no memory after it is made.
//
//  * Voice limit: when every voice is busy, a new play takes the oldest
//    effects voice (music voices only when nothing else is left).
//  * The same clip: at most its limit count of plays that started within its
//    limit window (SoundClip.hpp); a play past that takes over the oldest.
//  * Groups: each has a volume and can be muted; a muted group's voices run
//    on in silence, so music switched back on is where it would have been.
//  * The sum passes a peak limiter that reacts at once and lets go slowly,
//    so no burst ever clips: every output sample stays within kMixCeiling.
#include "engine/audio/SoundClip.hpp"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace Engine {

enum class AudioGroup : std::uint8_t { Effects, Music };
inline constexpr int kAudioGroupCount = 2;
inline constexpr float kMixCeiling = 0.89f; // about -1 dB below full scale

// A voice as the mixer lent it: a slot and the generation of its use, so a
// handle to a voice since taken over reads as stopped. Generation 0 is none.
struct VoiceHandle {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
    explicit operator bool() const { return generation != 0; }
    bool operator==(const VoiceHandle&) const = default;
};

struct PlayRequest {
    const SoundClip* clip = nullptr;
    AudioGroup group = AudioGroup::Effects;
    float volume = 1;
    float pitch = 1; // playback speed: 2 is an octave up and half as long
    bool loop = false;
};

class AudioMixer {
public:
    static constexpr int kDefaultVoiceLimit = 24;

    explicit AudioMixer(int voiceLimit = kDefaultVoiceLimit);

    // Starts a voice; none for a clip without samples.
    VoiceHandle Play(const PlayRequest& request);
    void Stop(VoiceHandle voice);
    void StopAll();
    bool IsPlaying(VoiceHandle voice) const;
    // Whether any sample of the voice was mixed yet.
    bool HasSounded(VoiceHandle voice) const;
    void SetVolume(VoiceHandle voice, float volume);
    // The handle of the voice playing in `slot`, or none.
    VoiceHandle HandleAt(std::uint32_t slot) const;
    int VoiceLimit() const { return static_cast<int>(voices_.size()); }
    int PlayingCount() const;

    void SetGroupVolume(AudioGroup group, float volume);
    float GroupVolume(AudioGroup group) const { return groups_[Index(group)].volume; }
    void SetGroupMuted(AudioGroup group, bool muted) { groups_[Index(group)].muted = muted; }
    bool GroupMuted(AudioGroup group) const { return groups_[Index(group)].muted; }

    // Writes the next out.size() samples of the mix into `out`, advancing every voice.
    void Mix(std::span<float> out);
    // Samples mixed so far.
    std::uint64_t Clock() const { return clock_; }

private:
    struct Voice {
        const SoundClip* clip = nullptr;
        double position = 0; // in samples of the clip
        double step = 1;     // samples of the clip per sample of the mix
        float volume = 1;
        AudioGroup group = AudioGroup::Effects;
        bool loop = false;
        bool playing = false;
        std::uint32_t generation = 0;
        std::uint64_t started = 0; // the mix's clock at the play
    };
    struct Group {
        float volume = 1;
        bool muted = false;
    };
    static std::size_t Index(AudioGroup group) { return static_cast<std::size_t>(group); }

    std::size_t ChooseSlot(const SoundClip& clip) const;
    Voice* Find(VoiceHandle voice);
    const Voice* Find(VoiceHandle voice) const;
    // Adds (or, silent, only advances) one voice over `out`.
    static void Render(Voice& voice, std::span<float> out, float gain);
    void Limit(std::span<float> out);

    std::vector<Voice> voices_;
    std::array<Group, kAudioGroupCount> groups_{};
    std::uint64_t clock_ = 0;
    float envelope_ = 0; // the limiter's view of the recent peak
};

} // namespace Engine
