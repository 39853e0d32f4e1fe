#pragma once
// Game time. Frame time and the physics step are game time: both are
// multiplied by the time scale, so a higher scale gives more physics steps per
// real second. A frame longer than MaximumDeltaTime (1/3 s) is cut to it.
#include <cstdint>

namespace Engine {

class Time {
public:
    static constexpr float kDefaultFixedDeltaTime = 0.02f;
    static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;

    // The frame time, or the physics step while a physics step runs.
    float DeltaTime() const { return inPhysicsStep_ ? fixedDeltaTime_ : deltaTime_; }
    float FrameDeltaTime() const { return deltaTime_; }
    float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
    float FixedDeltaTime() const { return fixedDeltaTime_; }
    void SetFixedDeltaTime(float seconds) { fixedDeltaTime_ = seconds; }
    float TimeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    // Game seconds since the world started, at the start of this frame.
    double Now() const { return now_; }
    std::uint64_t FrameCount() const { return frameCount_; }
    bool InPhysicsStep() const { return inPhysicsStep_; }

    // How many display refreshes a frame waits for (0: none). The window honours it.
    int VSyncCount() const { return vSyncCount_; }
    void SetVSyncCount(int count) { vSyncCount_ = count; }

private:
    friend class World;
    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    float fixedDeltaTime_ = kDefaultFixedDeltaTime;
    float timeScale_ = 1;
    double now_ = 0;
    double physicsTime_ = 0;
    std::uint64_t frameCount_ = 0;
    bool inPhysicsStep_ = false;
    int vSyncCount_ = 1;
};

} // namespace Engine
