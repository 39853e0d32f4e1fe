#include "engine/platform/AdvertService.hpp"

#include "engine/base/Log.hpp"
#include "engine/core/World.hpp"

namespace Engine {

bool AdvertService::Play(std::function<void()> onRewarded) {
    if (IsPlaying() || !onRewarded) return false;
    onRewarded_ = std::move(onRewarded);
    remaining_ = duration_;
    Log::Info("adverts: playing a simulated advert");
    return true;
}

void AdvertService::Cancel() {
    if (!IsPlaying()) return;
    onRewarded_ = nullptr;
    Log::Info("adverts: advert closed before its end, no reward");
}

void AdvertService::OnFrameEnd() {
    if (!IsPlaying()) return;
    remaining_ -= GetWorld().GetTime().UnscaledDeltaTime();
    if (remaining_ > 1e-5f) return; // frame times summed in floats fall a hair short
    // Cleared before the call, so that the reward may start the next advert.
    std::function<void()> reward = std::move(onRewarded_);
    onRewarded_ = nullptr;
    Log::Info("adverts: advert finished, reward granted");
    reward();
}

} // namespace Engine
