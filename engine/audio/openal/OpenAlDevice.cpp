#include "engine/audio/openal/OpenAlDevice.hpp"

#include "engine/audio/SoundSynth.hpp"

#include <AL/al.h>
#include <AL/alc.h>

#include <cstdio>
#include <cstdlib>

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <unistd.h>
#endif

namespace Engine {

namespace {

// The sound libraries below OpenAL Soft (ALSA's) print their own complaints
// on the error stream when a machine has no sound card; every line the game
// prints is its own, so the stream is closed to them while the device opens.
ALCdevice* OpenQuietly() {
#ifdef __EMSCRIPTEN__
    return alcOpenDevice(nullptr);
#else
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    const int nowhere = open("/dev/null", O_WRONLY);
    if (saved >= 0 && nowhere >= 0) dup2(nowhere, STDERR_FILENO);
    ALCdevice* device = alcOpenDevice(nullptr);
    if (saved >= 0) {
        dup2(saved, STDERR_FILENO);
        close(saved);
    }
    if (nowhere >= 0) close(nowhere);
    return device;
#endif
}

} // namespace

std::unique_ptr<OpenAlDevice> OpenAlDevice::Open(std::string& error) {
    ALCdevice* device = OpenQuietly();
    if (!device) {
        error = "no sound device could be opened";
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        error = "the sound device gave no context";
        return nullptr;
    }
    std::unique_ptr<OpenAlDevice> opened(new OpenAlDevice());
    opened->device_ = device;
    opened->context_ = context;
    alGetError();
    alGenSources(1, &opened->source_);
    alGenBuffers(static_cast<ALsizei>(kBuffers), opened->buffers_.data());
    if (alGetError() != AL_NO_ERROR) {
        error = "the sound device gave no source or buffers";
        return nullptr; // the destructor closes what was opened
    }
    opened->free_.assign(opened->buffers_.begin(), opened->buffers_.end());
    const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
    opened->description_ = name ? name : "the default device";
    return opened;
}

OpenAlDevice::~OpenAlDevice() {
    if (source_) {
        alSourceStop(source_);
        alSourcei(source_, AL_BUFFER, 0);
        alDeleteSources(1, &source_);
    }
    if (buffers_[0]) alDeleteBuffers(static_cast<ALsizei>(kBuffers), buffers_.data());
    alcMakeContextCurrent(nullptr);
    if (context_) alcDestroyContext(static_cast<ALCcontext*>(context_));
    if (device_) alcCloseDevice(static_cast<ALCdevice*>(device_));
}

void OpenAlDevice::Reclaim() {
    ALint processed = 0;
    alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(source_, 1, &buffer);
        free_.push_back(buffer);
    }
}

void OpenAlDevice::Write(std::span<const std::int16_t> samples) {
    if (samples.empty()) return;
    Reclaim();
    if (free_.empty()) return; // the device is behind: this frame's sound is dropped, the game goes on
    ALuint buffer = free_.back();
    free_.pop_back();
    alBufferData(buffer, AL_FORMAT_MONO16, samples.data(), static_cast<ALsizei>(samples.size_bytes()),
                 kAudioSampleRate);
    alSourceQueueBuffers(source_, 1, &buffer);
    ALint state = 0;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING && kBuffers - free_.size() >= kStartAfter) alSourcePlay(source_);
}

} // namespace Engine
