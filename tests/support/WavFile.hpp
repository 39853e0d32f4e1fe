/*
 * ReadWav loads the whole file, checks its 44-byte header through LittleEndian and returns the
 * samples behind it. A failed check marks the test but does not stop the reading.
 */
#pragma once
// Reads the WAV files the game writes with --audio-out (mono, 16-bit PCM at
// the mix's rate); anything else fails the test that reads it.
#include "engine/audio/SoundSynth.hpp"
#include "engine/base/Files.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <vector>

namespace TestSupport {

// Goes from the highest byte down: 0x44 0xAC gives 0xAC44, 44100. The caller keeps at + size
// within bytes, and size at most 4.
inline std::uint32_t LittleEndian(const std::vector<std::uint8_t>& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = value << 8 | bytes[at + static_cast<std::size_t>(i)];
    return value;
}

inline std::vector<std::int16_t> ReadWav(const std::filesystem::path& file) {
    const std::vector<std::uint8_t> bytes = Engine::Files::ReadAllBytes(file).ValueOr({});
    EXPECT_GE(bytes.size(), 44u) << file;
    // EXPECT_GE lets execution continue, so this return keeps the fixed offsets below in range,
    // also after a failed read.
    if (bytes.size() < 44) return {};
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(LittleEndian(bytes, 20, 2), 1u) << "PCM";
    EXPECT_EQ(LittleEndian(bytes, 22, 2), 1u) << "mono";
    EXPECT_EQ(LittleEndian(bytes, 24, 4), static_cast<std::uint32_t>(Engine::kAudioSampleRate));
    EXPECT_EQ(LittleEndian(bytes, 34, 2), 16u) << "bits per sample";
    EXPECT_EQ(std::string(bytes.begin() + 36, bytes.begin() + 40), "data");
    const std::uint32_t dataBytes = LittleEndian(bytes, 40, 4);
    EXPECT_EQ(dataBytes + 44, bytes.size());
    std::vector<std::int16_t> samples(dataBytes / 2);
    // Samples the header claims beyond the file's end stay 0: with 48 bytes and dataBytes 8, two
    // of four are read.
    for (std::size_t i = 0; i < samples.size() && 44 + 2 * i + 1 < bytes.size(); ++i)
        samples[i] = static_cast<std::int16_t>(LittleEndian(bytes, 44 + 2 * i, 2));
    return samples;
}

} // namespace TestSupport
