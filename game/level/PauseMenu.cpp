/*
 * Pauses by holding the world's time scale at 0 and showing a panel. Open and Close return at once
 * when the menu is already in that state, so a button, Escape and OnDisable can call them in any
 * order. The switches keep no state here: they flip the audio and vibration systems, and
 * ShowSwitches reads the result back into the labels.
 */
#include "game/level/PauseMenu.hpp"

#include "engine/audio/AudioSystem.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Input.hpp"
#include "engine/platform/Vibration.hpp"
#include "engine/scene/TypeBuilder.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UISystem.hpp"

#include <string>

void PauseMenu::Describe(Engine::TypeBuilder<PauseMenu>& type) {
    type.Field("panel", &PauseMenu::panel)
        .Field("settingsPage", &PauseMenu::settingsPage)
        .Field("howToPlayPage", &PauseMenu::howToPlayPage)
        .Field("vibrationRow", &PauseMenu::vibrationRow)
        .Field("soundLabel", &PauseMenu::soundLabel)
        .Field("musicLabel", &PauseMenu::musicLabel)
        .Field("vibrationLabel", &PauseMenu::vibrationLabel)
        .Operation("Open", &PauseMenu::Open)
        .Operation("Close", &PauseMenu::Close)
        .Operation("Toggle", &PauseMenu::Toggle)
        .Operation("ToggleSound", &PauseMenu::ToggleSound)
        .Operation("ToggleMusic", &PauseMenu::ToggleMusic)
        .Operation("ToggleVibration", &PauseMenu::ToggleVibration)
        .Operation("ShowHowToPlay", &PauseMenu::ShowHowToPlay)
        .Operation("ShowSettings", &PauseMenu::ShowSettings);
}

void PauseMenu::Start() {
    if (panel) panel->SetActive(open);
    ShowSwitches();
}

void PauseMenu::Update() {
    if (GetWorld().System<Engine::Input>().GetKeyDown(Engine::KeyCode::Escape)) Toggle();
}

void PauseMenu::LateUpdate() {
    if (open) StopTime();
}

void PauseMenu::OnDisable() {
    // A menu that goes away open must not leave the game frozen.
    if (open) Close();
}

void PauseMenu::Open() {
    if (open) return;
    open = true;
    // Stored here as well as in StopTime, which leaves early at a scale of 0: a menu opened at 0
    // must close to 0, not to the scale kept from an earlier opening.
    resumeTimeScale = GetWorld().GetTime().TimeScale();
    StopTime();
    GetWorld().System<Engine::UISystem>().Pointers().CancelPresses();
    // Whichever page was showing at the last close, an opening starts at the settings.
    ShowSettings();
    ShowSwitches();
    if (panel) panel->SetActive(true);
}

void PauseMenu::Close() {
    if (!open) return;
    open = false;
    GetWorld().GetTime().SetTimeScale(resumeTimeScale);
    if (panel) panel->SetActive(false);
}

void PauseMenu::Toggle() {
    if (open) Close();
    else Open();
}

// Called on opening and again in each LateUpdate while open. The test for 0 keeps the stored scale
// from being overwritten with 0. Opened at 1 and then set to 3 by a key, the next call stores 3
// and stops time again, and Close brings back 3.
void PauseMenu::StopTime() {
    Engine::Time& time = GetWorld().GetTime();
    if (time.TimeScale() == 0) return;
    resumeTimeScale = time.TimeScale();
    time.SetTimeScale(0);
}

void PauseMenu::ToggleSound() {
    auto& audio = GetWorld().System<Engine::AudioSystem>();
    audio.SetSoundEnabled(!audio.SoundEnabled());
    ShowSwitches();
}

void PauseMenu::ToggleMusic() {
    auto& audio = GetWorld().System<Engine::AudioSystem>();
    audio.SetMusicEnabled(!audio.MusicEnabled());
    ShowSwitches();
}

void PauseMenu::ToggleVibration() {
    auto& vibration = GetWorld().System<Engine::Vibration>();
    vibration.SetEnabled(!vibration.Enabled());
    ShowSwitches();
}

void PauseMenu::ShowHowToPlay() {
    if (settingsPage) settingsPage->SetActive(false);
    if (howToPlayPage) howToPlayPage->SetActive(true);
}

void PauseMenu::ShowSettings() {
    if (howToPlayPage) howToPlayPage->SetActive(false);
    if (settingsPage) settingsPage->SetActive(true);
}

// Called at the start, after each toggle, and at each opening, since the switches may have changed
// elsewhere in the meantime.
void PauseMenu::ShowSwitches() {
    auto& audio = GetWorld().System<Engine::AudioSystem>();
    auto& vibration = GetWorld().System<Engine::Vibration>();
    auto show = [](Engine::Text* label, const char* name, bool on) {
        if (label) label->SetText(std::string(name) + (on ? ": on" : ": off"));
    };
    show(soundLabel.Get(), "Sound", audio.SoundEnabled());
    show(musicLabel.Get(), "Music", audio.MusicEnabled());
    show(vibrationLabel.Get(), "Vibration", vibration.Enabled());
    if (vibrationRow) vibrationRow->SetActive(vibration.CanVibrate());
}
