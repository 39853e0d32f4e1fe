/*
 * Collects the mix in memory and turns it into a WAV file: Write appends, and Finish encodes
 * everything gathered so far and writes it in one go, leaving the samples in place.
 */
#include "engine/audio/WavCapture.hpp"

#include "engine/audio/SoundSynth.hpp"
#include "engine/base/Files.hpp"

namespace Engine {

namespace {
// Lowest byte first, as WAV wants: 44100 in four bytes becomes 44 AC 00 00.
void Put(std::vector<std::uint8_t>& bytes, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}
void Put(std::vector<std::uint8_t>& bytes, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(tag[i]));
}
} // namespace

std::vector<std::uint8_t> EncodeWav(std::span<const std::int16_t> samples) {
    constexpr std::uint32_t kChannels = 1, kBytesPerSample = 2;
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * kBytesPerSample);
    std::vector<std::uint8_t> bytes;
    // 44 is the header: 12 bytes of RIFF, 24 of format chunk, 8 of data tag and size.
    bytes.reserve(44 + dataBytes);
    Put(bytes, "RIFF");
    // Counts what follows this field, so the 44 header bytes less the first 8.
    Put(bytes, 36 + dataBytes, 4);
    Put(bytes, "WAVE");
    Put(bytes, "fmt ");
    Put(bytes, 16, 4);
    Put(bytes, 1, 2); // PCM
    Put(bytes, kChannels, 2);
    Put(bytes, kAudioSampleRate, 4);
    Put(bytes, kAudioSampleRate * kChannels * kBytesPerSample, 4);
    Put(bytes, kChannels * kBytesPerSample, 2);
    Put(bytes, 8 * kBytesPerSample, 2);
    Put(bytes, "data");
    Put(bytes, dataBytes, 4);
    for (std::int16_t sample : samples) Put(bytes, static_cast<std::uint16_t>(sample), 2);
    return bytes;
}

void WavCapture::Write(std::span<const std::int16_t> samples) {
    samples_.insert(samples_.end(), samples.begin(), samples.end());
}

bool WavCapture::Finish() const { return Files::WriteAllBytes(file_, EncodeWav(samples_)); }

} // namespace Engine
