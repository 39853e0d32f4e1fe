/*
 * Loops a hand along a sweep until the joystick is deflected past `kDeflection`, then sets the
 * saved flag and hides the hint. Update goes by that flag each frame, so a loaded record takes
 * effect too.
 */
#include "game/player/DragHint.hpp"

#include "game/player/FloatingJoystick.hpp"

#include "engine/core/World.hpp"
#include "engine/scene/TypeBuilder.hpp"
#include "engine/ui/RectTransform.hpp"

#include <algorithm>
#include <cmath>

namespace Player {

namespace {
constexpr float kSweepShare = 0.65f; // of the period the hand moves; it rests at the end for the rest
} // namespace

void DragHintData::Describe(Engine::TypeBuilder<DragHintData>& type) { type.Field("dragged", &DragHintData::dragged); }

void DragHint::Describe(Engine::TypeBuilder<DragHint>& type) {
    type.Field("hint", &DragHint::hint)
        .Field("hand", &DragHint::hand)
        .Field("sweep", &DragHint::sweep)
        .Field("period", &DragHint::period);
    DescribeSaveable(type);
}

void DragHint::Awake() {
    // The sweep is added to this fixed place; added to the current position it would pile up over
    // frames.
    if (hand) handPlace_ = hand->AnchoredPosition();
}

void DragHint::Update() {
    if (!hint) return;
    const auto* stick = Game::ControlSystem::FloatingJoystick::Instanse();
    if (!Dragged() && stick && std::hypot(stick->HorizontalAxis(), stick->VerticalAxis()) > kDeflection) {
        _Data.dragged = true;
        Registrate();
    }
    if (_Data.dragged) {
        if (hint->ActiveSelf()) hint->SetActive(false);
        return;
    }
    if (!hint->ActiveSelf()) hint->SetActive(true);
    if (!hand || period <= 0) return;
    clock_ = std::fmod(clock_ + GetWorld().GetTime().DeltaTime(), period);
    // With the default period of 1.6 s the hand moves for 1.04 s; at 0.26 s `moved` is 0.25,
    // `eased` is 0.15625 and the hand is 25 units along.
    float moved = std::min(clock_ / (period * kSweepShare), 1.0f);
    float eased = moved * moved * (3 - 2 * moved);
    hand->SetAnchoredPosition(handPlace_ + sweep * eased);
}

} // namespace Player
