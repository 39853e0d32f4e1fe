/*
 * Sums the playing voices into one buffer and holds the peaks down. Play picks a slot, overwrites
 * it and returns a handle; calls that take a handle go through Find, which turns a stale one into
 * null. Mix clears the buffer, adds each playing voice, limits the sum and only then advances the
 * clock, which dates the plays. Voices hold a bare pointer to their clip, so a clip must outlive
 * them.
 */
#include "engine/audio/AudioMixer.hpp"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
// How fast the limiter lets go after a peak: about a fifth of a second to recover.
const float kLimiterRelease = std::exp(-1.0f / (0.2f * kAudioSampleRate));
constexpr float kLoudestPitch = 8;
} // namespace

AudioMixer::AudioMixer(int voiceLimit) : voices_(static_cast<std::size_t>(std::max(voiceLimit, 1))) {}

// One pass gathers every candidate, then the order of the returns sets the priority: the clip's
// own limit, a free slot, the oldest effect, the oldest voice. The limit comes first, so a burst
// reuses its own slot even while others are free.
std::size_t AudioMixer::ChooseSlot(const SoundClip& clip) const {
    const auto window = static_cast<std::uint64_t>(clip.LimitWindow() * kAudioSampleRate);
    std::size_t oldestSame = voices_.size(), free = voices_.size(), oldestEffect = voices_.size(),
                oldest = voices_.size();
    int recentSame = 0;
    for (std::size_t i = 0; i < voices_.size(); ++i) {
        const Voice& voice = voices_[i];
        if (!voice.playing) {
            if (free == voices_.size()) free = i;
            continue;
        }
        // An index equal to voices_.size() means nothing found yet. The strict comparison leaves a
        // tie with the lower slot.
        auto older = [&](std::size_t best) { return best == voices_.size() || voice.started < voices_[best].started; };
        if (voice.clip == &clip && clock_ - voice.started <= window) {
            ++recentSame;
            if (older(oldestSame)) oldestSame = i;
        }
        if (voice.group == AudioGroup::Effects && older(oldestEffect)) oldestEffect = i;
        if (older(oldest)) oldest = i;
    }
    if (recentSame >= clip.LimitCount()) return oldestSame;
    if (free < voices_.size()) return free;
    return oldestEffect < voices_.size() ? oldestEffect : oldest;
}

VoiceHandle AudioMixer::Play(const PlayRequest& request) {
    if (!request.clip || request.clip->Samples().empty()) return {};
    const std::size_t slot = ChooseSlot(*request.clip);
    Voice& voice = voices_[slot];
    voice.clip = request.clip;
    voice.position = 0;
    voice.step = std::clamp(static_cast<double>(request.pitch), 1.0 / kLoudestPitch, double{kLoudestPitch});
    voice.volume = std::max(request.volume, 0.0f);
    voice.group = request.group;
    voice.loop = request.loop;
    voice.playing = true;
    voice.started = clock_;
    // The new generation makes handles to the slot's earlier voice stale. When the counter wraps
    // it skips 0, which means no voice.
    if (++voice.generation == 0) voice.generation = 1;
    return {static_cast<std::uint32_t>(slot), voice.generation};
}

AudioMixer::Voice* AudioMixer::Find(VoiceHandle handle) {
    return const_cast<Voice*>(static_cast<const AudioMixer*>(this)->Find(handle));
}

const AudioMixer::Voice* AudioMixer::Find(VoiceHandle handle) const {
    if (!handle || handle.slot >= voices_.size()) return nullptr;
    const Voice& voice = voices_[handle.slot];
    return voice.playing && voice.generation == handle.generation ? &voice : nullptr;
}

void AudioMixer::Stop(VoiceHandle handle) {
    if (Voice* voice = Find(handle)) voice->playing = false;
}

void AudioMixer::StopAll() {
    for (Voice& voice : voices_) voice.playing = false;
}

bool AudioMixer::IsPlaying(VoiceHandle handle) const { return Find(handle) != nullptr; }

bool AudioMixer::HasSounded(VoiceHandle handle) const {
    const Voice* voice = Find(handle);
    // The clock moves at the end of Mix, so a voice started since the last Mix still has started
    // equal to it.
    return voice && voice->started < clock_;
}

void AudioMixer::SetVolume(VoiceHandle handle, float volume) {
    if (Voice* voice = Find(handle)) voice->volume = std::max(volume, 0.0f);
}

VoiceHandle AudioMixer::HandleAt(std::uint32_t slot) const {
    if (slot >= voices_.size() || !voices_[slot].playing) return {};
    return {slot, voices_[slot].generation};
}

int AudioMixer::PlayingCount() const {
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.playing; }));
}

void AudioMixer::SetGroupVolume(AudioGroup group, float volume) {
    groups_[Index(group)].volume = std::clamp(volume, 0.0f, 1.0f);
}

void AudioMixer::Render(Voice& voice, std::span<float> out, float gain) {
    std::span<const float> samples = voice.clip->Samples();
    const auto length = static_cast<double>(samples.size());
    if (gain <= 0) { // silent: only the time passes
        voice.position += voice.step * static_cast<double>(out.size());
        if (voice.position < length) return;
        // Many loops may pass in one silent buffer, hence the remainder: from 900 in a clip of
        // 1000, 2048 steps of 1 reach 2948 and leave 948.
        if (voice.loop) voice.position = std::fmod(voice.position, length);
        else voice.playing = false;
        return;
    }
    for (float& sample : out) {
        if (voice.position >= length) {
            if (!voice.loop) {
                voice.playing = false;
                return;
            }
            voice.position -= length;
        }
        const auto index = static_cast<std::size_t>(voice.position);
        const auto fraction = static_cast<float>(voice.position - static_cast<double>(index));
        // The last sample of a loop blends into the first, that of a one-shot into silence. At
        // position 2.25, samples of 0.4 and 0.8 give 0.5.
        const float next = index + 1 < samples.size() ? samples[index + 1] : (voice.loop ? samples[0] : 0.0f);
        sample += gain * (samples[index] + (next - samples[index]) * fraction);
        voice.position += voice.step;
    }
}

void AudioMixer::Limit(std::span<float> out) {
    for (float& sample : out) {
        // The envelope is never below the current sample, so the scaled result cannot pass the
        // ceiling: a peak of 1.78 is halved to 0.89. It carries over between calls, so the gain
        // does not jump where buffers meet.
        envelope_ = std::max(std::abs(sample), envelope_ * kLimiterRelease);
        if (envelope_ > kMixCeiling) sample *= kMixCeiling / envelope_;
    }
}

void AudioMixer::Mix(std::span<float> out) {
    std::fill(out.begin(), out.end(), 0.0f);
    for (Voice& voice : voices_) {
        if (!voice.playing) continue;
        const Group& group = groups_[Index(voice.group)];
        Render(voice, out, group.muted ? 0.0f : voice.volume * group.volume);
    }
    Limit(out);
    clock_ += out.size();
}

} // namespace Engine
