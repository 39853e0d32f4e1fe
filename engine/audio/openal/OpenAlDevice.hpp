#pragma once
// The sound device through OpenAL: OpenAL Soft on the desktop, emscripten's
// OpenAL over Web Audio in the browser. The mix arrives frame by frame and
// is queued on one streaming source; nothing here ever waits. A frame that
// finds every buffer still queued (the device is behind) is dropped rather
// than stalling the game, and the source starts again after running dry.
// Built only where OpenAL is (GAME_HAS_OPENAL); kept out of the engine's
// portable library.
#include "engine/audio/AudioSink.hpp"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class OpenAlDevice : public AudioSink {
public:
    // The default device, or none with `error` saying why.
    static std::unique_ptr<OpenAlDevice> Open(std::string& error);
    ~OpenAlDevice() override;
    OpenAlDevice(const OpenAlDevice&) = delete;
    OpenAlDevice& operator=(const OpenAlDevice&) = delete;

    void Write(std::span<const std::int16_t> samples) override;
    const std::string& Description() const { return description_; }

private:
    static constexpr std::size_t kBuffers = 8;    // at 60 frames a second, about 130 ms queued at most
    static constexpr std::size_t kStartAfter = 3; // buffers queued before (re)starting, against jitter

    OpenAlDevice() = default;
    void Reclaim();

    void* device_ = nullptr;  // ALCdevice
    void* context_ = nullptr; // ALCcontext
    unsigned source_ = 0;
    std::array<unsigned, kBuffers> buffers_{};
    std::vector<unsigned> free_;
    std::string description_;
};

} // namespace Engine
