#pragma once
// The in-game pause: a button in a top corner opens a panel over the dimmed
// game with Resume, the sound, music and vibration switches (vibration only
// where the device can vibrate) and a short "How to play" page. Escape opens
// and closes it; the browser's back gesture arrives as Escape.
//
// While it is open no game time passes (the time scale stays 0; a scale
// changed meanwhile, by a developer key, is the one the close brings back)
// and no finger reaches the game under it: the opening lets go of the
// fingers that are down, and the dim catches every new one. It is not the
// application's pause: the save moments stay with focus loss and regain.
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"

namespace Engine {
template <class T> class TypeBuilder;
class Text;
} // namespace Engine

class PauseMenu : public Engine::Behaviour {
public:
    void Open();
    void Close();
    void Toggle();
    void ToggleSound();
    void ToggleMusic();
    void ToggleVibration();
    void ShowHowToPlay();
    void ShowSettings();

    bool IsOpen() const { return open; }

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;

    static void Describe(Engine::TypeBuilder<PauseMenu>& type);

private:
    void ShowSwitches();
    void StopTime();

    Engine::Ref<Engine::GameObject> panel;         // the dim and the box; shown while open
    Engine::Ref<Engine::GameObject> settingsPage;  // Resume and the switches
    Engine::Ref<Engine::GameObject> howToPlayPage; // the loop in three pictures
    Engine::Ref<Engine::GameObject> vibrationRow;  // hidden where nothing can vibrate
    Engine::Ref<Engine::Text> soundLabel;
    Engine::Ref<Engine::Text> musicLabel;
    Engine::Ref<Engine::Text> vibrationLabel;
    float resumeTimeScale = 1;
    bool open = false;
};
