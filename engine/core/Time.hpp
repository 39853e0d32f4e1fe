#pragma once
// Game time. Frame time and the physics step are game time: the real frame
// time is first cut to MaximumDeltaTime (1/3 s), then multiplied by the time
// scale. The physics step keeps its length (0.02 s); a higher time scale runs
// more of them per frame, a time scale of 0 none.
#include <cstdint>

namespace Engine {

class Time {
public:
    static constexpr float kDefaultFixedDeltaTime = 0.02f;
    static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;
    static constexpr float kMinimumFixedDeltaTime = 0.0001f;
    // Slack for sums of float frame times: 50 frames of 0.02 s make the 1 s a
    // designer wrote, although the float 0.02 is a little short of it.
    static constexpr double kTimeTolerance = 1e-5;

    // The frame time, or the physics step while a physics step runs.
    float DeltaTime() const { return inPhysicsStep_ ? fixedDeltaTime_ : deltaTime_; }
    float FrameDeltaTime() const { return deltaTime_; }
    // This frame's real time, after the cut at MaximumDeltaTime, before the time scale.
    float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
    float FixedDeltaTime() const { return fixedDeltaTime_; }
    void SetFixedDeltaTime(float seconds) {
        fixedDeltaTime_ = seconds > kMinimumFixedDeltaTime ? seconds : kMinimumFixedDeltaTime;
    }
    float TimeScale() const { return timeScale_; }
    // Negative and invalid scales count as 0 (time stands still).
    void SetTimeScale(float scale) { timeScale_ = scale > 0 ? scale : 0; }
    // Game seconds since the world started, this frame included; it does not
    // advance within a frame.
    double Now() const { return now_; }
    // Game seconds covered by the physics steps run so far.
    double FixedTime() const { return physicsTime_; }
    std::uint64_t FrameCount() const { return frameCount_; }
    std::uint64_t PhysicsStepCount() const { return physicsStepCount_; }
    bool InPhysicsStep() const { return inPhysicsStep_; }

    // How many display refreshes a frame waits for (0: none). The window honours it.
    int VSyncCount() const { return vSyncCount_; }
    void SetVSyncCount(int count) { vSyncCount_ = count > 0 ? count : 0; }

private:
    friend class World;
    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    float fixedDeltaTime_ = kDefaultFixedDeltaTime;
    float timeScale_ = 1;
    double now_ = 0;
    double physicsTime_ = 0;
    std::uint64_t frameCount_ = 0;
    std::uint64_t physicsStepCount_ = 0;
    bool inPhysicsStep_ = false;
    int vSyncCount_ = 1;
};

} // namespace Engine
