#pragma once
// Where the mix goes: the sound device, a WAV capture. Each frame the audio
// system hands every sink the frame's samples (mono, kAudioSampleRate,
// 16-bit); a sink must take them without waiting.
#include <cstdint>
#include <span>

namespace Engine {

class AudioSink {
public:
    virtual ~AudioSink() = default;
    virtual void Write(std::span<const std::int16_t> samples) = 0;
};

} // namespace Engine
