/*
 * Shows payments as floating labels taken from a pool that Awake fills. While the component is
 * enabled it listens to the cash's PaidIn event, which leads to Show; Show picks a label, finds it
 * a free height and switches it on. Update then ages each showing label and Place derives
 * position, scale and fade from its age alone. A label's active flag doubles as the pool's record:
 * switched off means free.
 */
#include "game/treasure/CashPopups.hpp"

#include "engine/base/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/scene/Instantiate.hpp"
#include "engine/scene/TypeBuilder.hpp"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {
constexpr float kPopSeconds = 0.12f; // the label shrinks from kPopScale to its size in this time
constexpr float kPopScale = 1.4f;
constexpr float kFadeFrom = 0.55f; // share of the life after which the label fades
} // namespace

void CashPopups::Describe(Engine::TypeBuilder<CashPopups>& type) {
    type.Field("cash", &CashPopups::cash)
        .Field("labelPrefab", &CashPopups::labelPrefab)
        .Field("count", &CashPopups::count)
        .Field("rise", &CashPopups::rise)
        .Field("duration", &CashPopups::duration)
        .Field("spacing", &CashPopups::spacing)
        .Operation("Show", &CashPopups::Show);
}

void CashPopups::Awake() {
    if (!labelPrefab) {
        Engine::Log::Error("CashPopups on \"" + GetGameObject().Path() + "\" has no labelPrefab");
        return;
    }
    // A negative count becomes 0 here; cast as it is, it would ask for an enormous reservation.
    popups.reserve(static_cast<std::size_t>(std::max(count, 0)));
    std::vector<Engine::Graphic*> found;
    for (std::int32_t i = 0; i < count; ++i) {
        Engine::GameObject& label = Engine::Instantiate(*labelPrefab, &GetTransform());
        Popup& popup = popups.emplace_back();
        popup.object = label;
        popup.rect = label.GetComponent<Engine::RectTransform>();
        popup.text = label.GetComponentInChildren<Engine::Text>(true);
        found.clear();
        label.GetComponentsInChildren(found, true);
        // The template's colour is kept because Place fades from it each frame; fading the current
        // colour instead would compound, and a reused label would start out transparent.
        for (Engine::Graphic* graphic : found) popup.graphics.push_back({graphic, graphic->GetColor()});
        label.SetActive(false);
    }
    // Read before any label has moved; all labels share this start line.
    if (!popups.empty() && popups.front().rect) start = popups.front().rect->AnchoredPosition();
    if (!popups.empty() && !popups.front().text)
        Engine::Log::Error("CashPopups on \"" + GetGameObject().Path() + "\": its labelPrefab has no Text");
}

void CashPopups::OnEnable() { Listen(); }

void CashPopups::OnDisable() {
    StopListening();
    for (Popup& popup : popups)
        if (popup.object) popup.object->SetActive(false);
}

void CashPopups::OnDestroy() { StopListening(); }

// Remembers which cash holds the listener. That stops a second registration, which would show each
// payment twice, and lets StopListening remove it from the same cash even if the field has changed
// since.
void CashPopups::Listen() {
    if (!cash || listened) return;
    listened = cash;
    listener = cash->PaidIn.AddListener([this](std::int32_t coins) { Show(coins); });
}

void CashPopups::StopListening() {
    if (Cash* heard = listened.Get()) heard->PaidIn.RemoveListener(listener);
    listened.Reset();
}

// With rise 36 and duration 1, a label aged 0.5 has t = 0.5 and eased = 0.75, so it stands 27
// above the start, less its drop.
float CashPopups::Height(const Popup& popup) const {
    float t = std::min(popup.elapsed / duration, 1.0f);
    float eased = 1 - (1 - t) * (1 - t); // quick at first, settling at the top
    return rise * eased - popup.drop;
}

void CashPopups::Show(std::int32_t coins) {
    // A duration of 0 or less is turned away here because Height and Place divide by it.
    if (coins <= 0 || popups.empty() || !IsActiveAndEnabled() || duration <= 0) return;
    Popup* chosen = nullptr;
    for (Popup& popup : popups)
        if (popup.object && !popup.object->ActiveSelf()) {
            chosen = &popup;
            break;
        }
    // No label is free, so the one with the greatest age is restarted.
    if (!chosen)
        chosen = &*std::max_element(popups.begin(), popups.end(),
                                    [](const Popup& a, const Popup& b) { return a.elapsed < b.elapsed; });
    if (!chosen->object) return;

    // Below every label still near the start, but never more than the pool deep.
    float lowest = spacing;
    for (const Popup& popup : popups)
        if (&popup != chosen && popup.object && popup.object->ActiveSelf()) lowest = std::min(lowest, Height(popup));
    float deepest = spacing * static_cast<float>(popups.size() - 1);
    // With spacing 46, a lone label gets drop 0. If another has just started at height 0, the drop
    // is 46; if the lowest is already at 27, it is 19. A pool of 4 stops at 138.
    chosen->drop = std::clamp(spacing - lowest, 0.0f, deepest);
    chosen->elapsed = 0;

    if (chosen->text) {
        char line[16];
        std::snprintf(line, sizeof line, "+%d", static_cast<int>(coins));
        chosen->text->SetText(line); // short enough for the string's own room: no allocation
    }
    chosen->object->SetActive(true);
    // Placed at once, so the label does not keep the position, scale and faded colour of its
    // previous use until the next Update.
    Place(*chosen);
}

void CashPopups::Update() {
    const float dt = GetWorld().GetTime().DeltaTime();
    for (Popup& popup : popups) {
        if (!popup.object || !popup.object->ActiveSelf()) continue;
        popup.elapsed += dt;
        if (popup.elapsed >= duration) {
            popup.object->SetActive(false);
            continue;
        }
        Place(popup);
    }
}

void CashPopups::Place(Popup& popup) {
    float t = popup.elapsed / duration;
    if (popup.rect) popup.rect->SetAnchoredPosition(start + Engine::Vec2(0, Height(popup)));
    // Falls in a straight line from 1.4 to 1: at 0.06 s, half of the pop time, the scale is 1.2.
    float pop = popup.elapsed < kPopSeconds ? kPopScale - (kPopScale - 1) * popup.elapsed / kPopSeconds : 1.0f;
    popup.object->GetTransform().SetLocalScale(Engine::Vec3(pop, pop, 1));
    // Full until 0.55 of the life, then down to 0 at its end: t = 0.775 gives 0.5.
    float fade = t < kFadeFrom ? 1.0f : std::max(0.0f, 1 - (t - kFadeFrom) / (1 - kFadeFrom));
    for (Tinted& tinted : popup.graphics)
        if (Engine::Graphic* graphic = tinted.graphic.Get())
            graphic->SetColor({tinted.color.r, tinted.color.g, tinted.color.b, tinted.color.a * fade});
}

std::vector<Engine::GameObject*> CashPopups::Labels() const {
    std::vector<Engine::GameObject*> labels;
    for (const Popup& popup : popups) labels.push_back(popup.object.Get());
    return labels;
}
