#pragma once
// Registers the sound clip asset with its layers, the audio source and the listener.
namespace Engine {

class TypeRegistry;

void RegisterAudioTypes(TypeRegistry& registry);

} // namespace Engine
