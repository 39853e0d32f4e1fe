#include "game/treasure/AdvertPanel.hpp"

#include "game/treasure/ADSChestManager.hpp"

#include "engine/core/World.hpp"
#include "engine/platform/AdvertService.hpp"
#include "engine/scene/TypeBuilder.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"

#include <cmath>
#include <string>

namespace ADS {

void AdvertPanel::Watch() {
    if (playing) return;
    // The panel cancels its advert whenever it is switched off, which comes
    // before it can be destroyed, so the service never calls a panel that is
    // gone; a bare pointer fits the callback's own storage, so a tap on Watch
    // allocates nothing.
    if (!GetWorld().System<Engine::AdvertService>().Play([this] { Rewarded(); })) return; // another advert is playing
    playing = true;
    ShowPlaying(true);
}

void AdvertPanel::Rewarded() {
    playing = false;
    ShowPlaying(false);
    if (manager) manager->ViewADS();
    RewardedEvent.Invoke();
}

void AdvertPanel::Close() {
    Cancel();
    if (manager) manager->ClosePanel();
}

void AdvertPanel::OnDisable() { Cancel(); }

void AdvertPanel::Cancel() {
    // An idle panel must not stop an advert started elsewhere, and a second Cancel from OnDisable
    // after Close does nothing.
    if (!playing) return;
    GetWorld().System<Engine::AdvertService>().Cancel();
    playing = false;
    ShowPlaying(false);
}

void AdvertPanel::ShowPlaying(bool shown) {
    if (watchButton) watchButton->SetInteractable(!shown);
    if (countdownScreen) countdownScreen->SetActive(shown);
    // No countdown value equals -1, so the next Update writes the text anew.
    shownSeconds = -1;
}

void AdvertPanel::Update() {
    if (!playing || !countdownText) return;
    // Rounded up, so 4.2 seconds left reads 5. The text is rewritten only when this whole number
    // changes.
    const int seconds = static_cast<int>(std::ceil(GetWorld().System<Engine::AdvertService>().RemainingSeconds()));
    if (seconds == shownSeconds) return;
    shownSeconds = seconds;
    countdownText->SetText(std::to_string(seconds));
}

void AdvertPanel::Describe(Engine::TypeBuilder<AdvertPanel>& type) {
    type.Field("manager", &AdvertPanel::manager)
        .Field("watchButton", &AdvertPanel::watchButton)
        .Field("countdownScreen", &AdvertPanel::countdownScreen)
        .Field("countdownText", &AdvertPanel::countdownText)
        .Field("RewardedEvent", &AdvertPanel::RewardedEvent)
        .Operation("Watch", &AdvertPanel::Watch)
        .Operation("Close", &AdvertPanel::Close);
}

} // namespace ADS
