#pragma once
// Keeps every sample of the mix and writes them as one WAV file (mono,
// 16-bit PCM, kAudioSampleRate) when the run ends: `--audio-out FILE.wav`.
// The file is replaced atomically, like every file the game writes.
#include "engine/audio/AudioSink.hpp"

#include <filesystem>
#include <vector>

namespace Engine {

class WavCapture : public AudioSink {
public:
    explicit WavCapture(std::filesystem::path file) : file_(std::move(file)) {}

    void Write(std::span<const std::int16_t> samples) override;
    // Writes the file; false when it could not be written.
    bool Finish() const;

    const std::vector<std::int16_t>& Samples() const { return samples_; }
    const std::filesystem::path& File() const { return file_; }

private:
    std::filesystem::path file_;
    std::vector<std::int16_t> samples_;
};

// The bytes of a WAV file holding `samples`.
std::vector<std::uint8_t> EncodeWav(std::span<const std::int16_t> samples);

} // namespace Engine
