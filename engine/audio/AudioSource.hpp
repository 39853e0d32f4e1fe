#pragma once
// Plays sound clips on its object. Each Play starts a new voice (one-shots
// overlap; the clip's own limit keeps a burst in check); a looping source, or
// a looping clip, plays until Stop or until the source is disabled. A spatial
// source is heard fully up to minDistance from the listener and not at all
// from maxDistance. playOnAwake plays the clip each time the source is
// enabled, so a pooled object (a cloud, a projectile) sounds each time it is
// taken from its pool.
#include "engine/audio/AudioMixer.hpp"
#include "engine/core/Component.hpp"

namespace Engine {

template <class T> class TypeBuilder;

class AudioSource : public Behaviour {
public:
    // Fields: clip, group, volume, pitch, loop, playOnAwake, spatial,
    // minDistance, maxDistance. Bindable: Play, Stop, PlayClip(clip), Volume, Pitch.
    static void Describe(TypeBuilder<AudioSource>& type);

    void Play();
    // Plays `clip` instead of the source's own (event hooks bind one source to several clips).
    void PlayClip(Ref<SoundClip> clip);
    void Stop();
    // Whether the last voice this source started still plays.
    bool IsPlaying() const;

    Ref<SoundClip> Clip() const { return clip_; }
    void SetClip(Ref<SoundClip> clip) { clip_ = std::move(clip); }
    AudioGroup Group() const { return group_; }
    void SetGroup(AudioGroup group) { group_ = group; }
    float Volume() const { return volume_; }
    void SetVolume(float volume);
    float Pitch() const { return pitch_; }
    void SetPitch(float pitch);
    bool Loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }
    bool Spatial() const { return spatial_; }
    void SetSpatial(bool spatial, float minDistance, float maxDistance);
    float MinDistance() const { return minDistance_; }
    float MaxDistance() const { return maxDistance_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<SoundClip> clip_;
    AudioGroup group_ = AudioGroup::Effects;
    float volume_ = 1;
    float pitch_ = 1;
    bool loop_ = false;
    bool playOnAwake_ = false;
    bool spatial_ = false;
    float minDistance_ = 10;
    float maxDistance_ = 40;

    VoiceHandle lastVoice_;
};

} // namespace Engine
