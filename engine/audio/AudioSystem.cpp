/*
 * Connects sources, mixer and outputs. Play starts a voice and notes its source in owners_, which
 * runs parallel to the mixer's slots; Stop, Release and FollowSources find a source's voices
 * through it. Render turns frame time into a number of samples, refreshes the spatial volumes,
 * mixes in chunks, converts to 16 bits and writes to each output. The player's switches act as
 * mutes on the mixer's two groups.
 */
#include "engine/audio/AudioSystem.hpp"

#include "engine/audio/AudioListener.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/base/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Application.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace Engine {

// owners_ is sized from the mixer, so mixer_ must stay declared before it.
AudioSystem::AudioSystem(World& world)
    : WorldSystem(world), owners_(static_cast<std::size_t>(mixer_.VoiceLimit())), mix_(kChunk), pcm_(kChunk) {}

AudioSink& AudioSystem::AddOutput(std::unique_ptr<AudioSink> output) {
    outputs_.push_back(std::move(output));
    return *outputs_.back();
}

VoiceHandle AudioSystem::Play(AudioSource& source, SoundClip& clip) {
    if (!IsMixing()) return {};
    PlayRequest request{&clip, source.Group(), source.Volume() * Falloff(source), source.Pitch(),
                        source.Loop() || clip.Loop()};
    VoiceHandle voice = mixer_.Play(request);
    if (!voice) return voice;
    // Overwriting the entry also takes the slot from the source whose voice was replaced, so that
    // source's Stop cannot end this one.
    owners_[voice.slot] = Ref<AudioSource>(source);
    clip.CountPlay();
    return voice;
}

void AudioSystem::Stop(const AudioSource& source) {
    for (std::uint32_t slot = 0; slot < owners_.size(); ++slot)
        if (owners_[slot] == &source) {
            // An owner stays noted after its voice has run out; HandleAt then gives an empty
            // handle, which the mixer ignores.
            mixer_.Stop(mixer_.HandleAt(slot));
            owners_[slot].Reset();
        }
}

void AudioSystem::Release(const AudioSource& source) {
    for (std::uint32_t slot = 0; slot < owners_.size(); ++slot)
        if (owners_[slot] == &source) {
            VoiceHandle voice = mixer_.HandleAt(slot);
            if (source.Loop() || !mixer_.HasSounded(voice)) mixer_.Stop(voice);
            // With no owner, a one-shot left ringing keeps the last volume it was given.
            owners_[slot].Reset();
        }
}

void AudioSystem::SetListener(AudioListener* listener) { listener_ = Ref<AudioListener>(listener); }

float AudioSystem::Falloff(const AudioSource& source) const {
    const AudioListener* listener = listener_.Get();
    if (!source.Spatial() || !listener) return 1;
    const float distance = glm::length(source.GetTransform().Position() - listener->GetTransform().Position());
    const float near = source.MinDistance(), far = std::max(source.MaxDistance(), near);
    if (distance <= near) return 1;
    if (distance >= far) return 0;
    // With 10 and 40, a source at 25 gets 1 - 15/30 = 0.5. The returns above cover equal
    // distances, which would divide by zero here.
    return 1 - (distance - near) / (far - near);
}

void AudioSystem::FollowSources() {
    for (std::uint32_t slot = 0; slot < owners_.size(); ++slot) {
        VoiceHandle voice = mixer_.HandleAt(slot);
        if (!voice) continue;
        if (const AudioSource* source = owners_[slot].Get(); source && source->Spatial())
            mixer_.SetVolume(voice, source->Volume() * Falloff(*source));
    }
}

void AudioSystem::Render(double seconds) {
    // Written as a negation so that a NaN is turned away along with zero and negative times.
    if (!IsMixing() || !(seconds > 0)) return;
    // The samples due by the end of this frame, to the nearest: frame times
    // come as floats (1/60 s is a hair off), and rounding the running total
    // keeps every frame's count from drifting off the clock.
    clock_ += seconds;
    const auto due = static_cast<std::uint64_t>(std::llround(clock_ * kAudioSampleRate));
    std::uint64_t remaining = due > rendered_ ? due - rendered_ : 0;
    const bool paused = GetWorld().IsApplicationPaused();
    if (!paused) FollowSources();
    while (remaining > 0) {
        // A long frame is split to fit the fixed buffers: 5000 samples go out as 2048, 2048 and
        // 904.
        const std::size_t count = std::min<std::uint64_t>(remaining, kChunk);
        std::span<float> mix(mix_.data(), count);
        // Skipping Mix freezes the mixer's clock and voice positions, while rendered_ still counts
        // the silence, so no backlog is due on resume.
        if (paused) std::fill(mix.begin(), mix.end(), 0.0f);
        else mixer_.Mix(mix);
        // The limiter keeps the mix within 0.89, so values stay within about 29163 and fit 16
        // bits.
        for (std::size_t i = 0; i < count; ++i) pcm_[i] = static_cast<std::int16_t>(std::lround(mix[i] * 32767.0f));
        for (auto& output : outputs_) output->Write({pcm_.data(), count});
        remaining -= count;
        rendered_ += count;
    }
}

void AudioSystem::LoadSettings() {
    SettingsStore& settings = GetWorld().System<Application>().Settings();
    mixer_.SetGroupMuted(AudioGroup::Effects, !settings.GetSwitch(kSoundEnabledKey, true));
    mixer_.SetGroupMuted(AudioGroup::Music, !settings.GetSwitch(kMusicEnabledKey, true));
}

void AudioSystem::Store(const char* key, bool enabled) {
    Application& application = GetWorld().System<Application>();
    // Stored as 1 or 0, the form LoadSettings reads back through GetSwitch.
    application.Settings().SetInt(key, enabled ? 1 : 0);
    application.FlushSettings();
}

void AudioSystem::SetSoundEnabled(bool enabled) {
    mixer_.SetGroupMuted(AudioGroup::Effects, !enabled);
    Store(kSoundEnabledKey, enabled);
}

void AudioSystem::SetMusicEnabled(bool enabled) {
    mixer_.SetGroupMuted(AudioGroup::Music, !enabled);
    Store(kMusicEnabledKey, enabled);
}

} // namespace Engine
