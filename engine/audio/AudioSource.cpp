/*
 * Holds the settings of one sound source and passes its plays and stops to the world's audio
 * system, which owns the mixer. Fields filled from data are put through the setters in Awake. The
 * source remembers just the handle of its latest voice; the system tracks the others by their
 * owner.
 */
#include "engine/audio/AudioSource.hpp"

#include "engine/audio/AudioSystem.hpp"
#include "engine/core/World.hpp"
#include "engine/scene/TypeBuilder.hpp"

#include <algorithm>

namespace Engine {

void AudioSource::Describe(TypeBuilder<AudioSource>& type) {
    type.Field("clip", &AudioSource::clip_)
        .Field("group", &AudioSource::group_)
        .Field("volume", &AudioSource::volume_)
        .Field("pitch", &AudioSource::pitch_)
        .Field("loop", &AudioSource::loop_)
        .Field("playOnAwake", &AudioSource::playOnAwake_)
        .Field("spatial", &AudioSource::spatial_)
        .Field("minDistance", &AudioSource::minDistance_)
        .Field("maxDistance", &AudioSource::maxDistance_)
        .Operation("Play", &AudioSource::Play)
        .Operation("PlayClip", &AudioSource::PlayClip)
        .Operation("Stop", &AudioSource::Stop)
        .Property("Volume", &AudioSource::Volume, &AudioSource::SetVolume)
        .Property("Pitch", &AudioSource::Pitch, &AudioSource::SetPitch);
}

void AudioSource::SetVolume(float volume) { volume_ = std::clamp(volume, 0.0f, 1.0f); }

void AudioSource::SetPitch(float pitch) { pitch_ = std::clamp(pitch, 0.125f, 8.0f); }

void AudioSource::SetSpatial(bool spatial, float minDistance, float maxDistance) {
    spatial_ = spatial;
    minDistance_ = std::max(minDistance, 0.0f);
    // Uses the corrected minimum, so the range is never reversed: 10 and 4 become 10 and 10.
    maxDistance_ = std::max(maxDistance, minDistance_);
}

// Data may hold any values: keep them in range.
void AudioSource::Awake() {
    SetVolume(volume_);
    SetPitch(pitch_);
    SetSpatial(spatial_, minDistance_, maxDistance_);
}

void AudioSource::OnEnable() {
    if (playOnAwake_) Play();
}

void AudioSource::OnDisable() {
    // Release, unlike Stop, lets one-shots that were already heard finish.
    if (AudioSystem* system = GetWorld().FindSystem<AudioSystem>()) system->Release(*this);
}

void AudioSource::Play() { PlayClip(clip_); }

void AudioSource::PlayClip(Ref<SoundClip> clip) {
    if (!clip || !IsActiveAndEnabled()) return;
    // Replaces the previous handle even when no voice was started, so IsPlaying answers for this
    // latest play alone.
    lastVoice_ = GetWorld().System<AudioSystem>().Play(*this, *clip);
}

void AudioSource::Stop() {
    if (AudioSystem* system = GetWorld().FindSystem<AudioSystem>()) system->Stop(*this);
}

bool AudioSource::IsPlaying() const {
    AudioSystem* system = GetWorld().FindSystem<AudioSystem>();
    // The handle carries a generation, so this turns false once another play has taken the slot,
    // though the slot itself is busy.
    return system && system->Mixer().IsPlaying(lastVoice_);
}

} // namespace Engine
