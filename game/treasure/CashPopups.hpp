#pragma once
// The floating "+N" of a payment: every coin paid into the cash (a chest
// delivered, a mine emptied, an advert's reward) shows its amount on a label
// that pops in at this element, rises by `rise` canvas units and fades out
// over `duration` seconds. The labels are a small pool made at creation
// from `labelPrefab` as switched-off children; a payment takes a free one, or
// the oldest when all are showing, and a label starting while another is
// still close to the start goes in one `spacing` lower, so payments close
// together stay readable. Nothing is allocated per payment.
#include "game/treasure/Cash.hpp"

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/math/Color.hpp"
#include "engine/scene/Event.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

#include <cstdint>
#include <vector>

namespace Engine {
template <class T> class TypeBuilder;
}

class CashPopups : public Engine::Behaviour {
public:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    // Labels showing are put away; payments while disabled show nothing.
    void OnDisable() override;
    void OnDestroy() override;

    // Shows "+coins" (nothing for 0 or less); the cash's PaidIn hook calls it.
    void Show(std::int32_t coins);

    // The labels' objects, in creation order.
    std::vector<Engine::GameObject*> Labels() const;

    static void Describe(Engine::TypeBuilder<CashPopups>& type);

private:
    // One graphic of a label, with the colour its template gave it.
    struct Tinted {
        Engine::Ref<Engine::Graphic> graphic;
        Engine::Color color;
    };
    struct Popup {
        Engine::Ref<Engine::GameObject> object;
        Engine::Ref<Engine::RectTransform> rect;
        Engine::Ref<Engine::Text> text;
        std::vector<Tinted> graphics;
        float elapsed = 0;
        float drop = 0; // canvas units below the start, to keep clear of a label before it
    };
    float Height(const Popup& popup) const; // above the start line, now
    void Place(Popup& popup);
    void Listen();
    void StopListening();

    Engine::Ref<Cash> cash;
    Engine::Ref<Engine::GameObject> labelPrefab; // one label: a backing image and a text inside
    std::int32_t count = 4;                      // labels in the pool
    float rise = 36;                             // canvas units over a label's life
    float duration = 1;                          // seconds from the payment to a faded label
    float spacing = 46;                          // least distance between two labels

    std::vector<Popup> popups;
    Engine::Vec2 start{0};
    Engine::ListenerId listener;
    Engine::Ref<Cash> listened; // the cash whose hook holds the listener
};
