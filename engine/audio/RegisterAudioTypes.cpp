/*
 * Enters the audio types in the type registry under the names given here: two enums, the layer
 * record, the clip asset and two components.
 */
#include "engine/audio/RegisterAudioTypes.hpp"

#include "engine/audio/AudioListener.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/SoundClip.hpp"
#include "engine/scene/TypeRegistry.hpp"

namespace Engine {

void RegisterAudioTypes(TypeRegistry& registry) {
    // Each number must equal the enumerator's value: Waveform::Sine is 0, Noise is 4.
    registry.AddEnum<Waveform>("Waveform", {{"Sine", 0}, {"Square", 1}, {"Triangle", 2}, {"Saw", 3}, {"Noise", 4}});
    registry.AddEnum<AudioGroup>("AudioGroup", {{"Effects", 0}, {"Music", 1}});
    registry.AddRecord<SoundLayer>("SoundLayer");
    registry.AddAsset<SoundClip>("SoundClip");
    registry.AddComponent<AudioSource>("AudioSource");
    registry.AddComponent<AudioListener>("AudioListener");
}

} // namespace Engine
