#pragma once
// The controls of the advert reward panel. Watch plays a simulated advert
// (the platform's advert service; a countdown screen shows meanwhile and the
// watch button is inactive), then pays the reward once through the manager's
// ViewADS. Close stops an advert still playing, without reward, and closes
// the panel through ClosePanel.
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/scene/Event.hpp"

namespace Engine {
template <class T> class TypeBuilder;
class Button;
class Text;
} // namespace Engine

namespace ADS {

class ADSChestManager;

class AdvertPanel : public Engine::Behaviour {
public:
    void Watch();
    void Close();

    void Update() override;
    void OnDisable() override;

    bool IsPlaying() const { return playing; }

    Engine::Event<> RewardedEvent; // the advert played to its end and its reward was paid

    static void Describe(Engine::TypeBuilder<AdvertPanel>& type);

private:
    void Rewarded();
    void ShowPlaying(bool shown);
    void Cancel();

    Engine::Ref<ADSChestManager> manager;
    Engine::Ref<Engine::Button> watchButton;
    Engine::Ref<Engine::GameObject> countdownScreen; // shown while the advert plays
    Engine::Ref<Engine::Text> countdownText;         // whole seconds left
    bool playing = false;
    int shownSeconds = -1;
};

} // namespace ADS
