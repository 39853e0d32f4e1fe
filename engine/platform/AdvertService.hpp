#pragma once
// A simulated advert service: playing an advert takes a few seconds of real
// (unscaled) frame time and then grants the reward. No network, no picture:
// the caller shows whatever panel it likes meanwhile.
#include "engine/core/WorldSystem.hpp"

#include <functional>

namespace Engine {

class AdvertService : public WorldSystem {
public:
    static constexpr float kDefaultDuration = 3.0f;

    explicit AdvertService(World& world) : WorldSystem(world) {}

    // Starts an advert; `onRewarded` runs at the end of the frame in which it
    // has played for the duration. Returns false (and changes nothing) while
    // another advert is playing.
    bool Play(std::function<void()> onRewarded);
    // Stops the playing advert without a reward (the player closed it).
    void Cancel();
    bool IsPlaying() const { return static_cast<bool>(onRewarded_); }
    float RemainingSeconds() const { return IsPlaying() ? remaining_ : 0.0f; }

    float Duration() const { return duration_; }
    void SetDuration(float seconds) { duration_ = seconds < 0 ? 0 : seconds; }

    void OnFrameEnd() override;

private:
    std::function<void()> onRewarded_;
    float duration_ = kDefaultDuration;
    float remaining_ = 0;
};

} // namespace Engine
