/*
 * Makes the enabled component the audio system's listener, and leaves the system with none when it
 * is disabled.
 */
#include "engine/audio/AudioListener.hpp"

#include "engine/audio/AudioSystem.hpp"
#include "engine/core/World.hpp"

namespace Engine {

void AudioListener::OnEnable() { GetWorld().System<AudioSystem>().SetListener(this); }

void AudioListener::OnDisable() {
    if (AudioSystem* system = GetWorld().FindSystem<AudioSystem>()) system->SetListener(nullptr);
}

} // namespace Engine
