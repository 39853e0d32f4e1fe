/*
 * Turns raw pointer events into down, drag, up and click calls on components. Route hands each
 * event to Down, Move or Up, which share presses_, the list of pointers whose down found a
 * handler. Down picks its target with Raycast and HandlerOf; Move and Up reuse the recorded
 * target, and Up casts again to decide on a click. Handlers may change the scene or presses_, so
 * the state a method needs is stored or copied before Send runs.
 */
#include "engine/ui/PointerRouter.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/platform/Input.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/PointerHandlers.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UISystem.hpp"

#include <algorithm>
#include <limits>
#include <tuple>

namespace Engine {

namespace {

bool HandlesPointers(const Component& component) {
    return dynamic_cast<const IPointerDownHandler*>(&component) || dynamic_cast<const IDragHandler*>(&component) ||
           dynamic_cast<const IPointerUpHandler*>(&component) || dynamic_cast<const IPointerClickHandler*>(&component);
}

// From the hit element up through its parents, the first object with an enabled pointer handler.
GameObject* HandlerOf(GameObject* hit) {
    for (GameObject* object = hit; object; object = object->Parent())
        for (auto& component : object->Components())
            if (component->IsActiveAndEnabled() && HandlesPointers(*component)) return object;
    return nullptr;
}

// Calls `deliver` on every enabled component of `target` implementing Handler.
template <class Handler, class Deliver> void Send(GameObject* target, Deliver deliver) {
    if (!target) return;
    // The Ref turns empty when a handler destroys the object, which ends the loop before target is
    // touched again. The size is read anew on each pass for the same reason.
    Ref<GameObject> alive(target);
    // By index: a handler may add components, or disable or destroy the object.
    for (std::size_t i = 0; alive && i < target->Components().size(); ++i) {
        Component& component = *target->Components()[i];
        if (auto* handler = dynamic_cast<Handler*>(&component); handler && component.IsActiveAndEnabled())
            deliver(*handler);
    }
}

// Whether a point lies in the convex quad a, b, c, d (in order around it), edges included.
bool InQuad(Vec2 point, const std::array<Vec2, 4>& quad) {
    // Holds the first non-zero cross product; the others must share its sign, so either winding
    // works. For the unit square, (0.5, 0.5) gives 0.5 four times and is inside, while (2, 0.5)
    // gives 0.5 and then -1 and is outside.
    float sign = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        Vec2 edge = quad[(i + 1) % 4] - quad[i];
        Vec2 toPoint = point - quad[i];
        float cross = edge.x * toPoint.y - edge.y * toPoint.x;
        if (cross == 0) continue;
        if (sign == 0) sign = cross;
        else if ((cross > 0) != (sign > 0)) return false;
    }
    return sign != 0; // a quad of no area holds nothing
}

} // namespace

// Tuples compare from left to right, so a later entry matters only when all earlier ones are
// equal.
struct PointerRouter::Hit {
    Graphic* graphic = nullptr;
    // Larger is nearer the top: tier, sortingOrder, -depth, canvas order, draw index.
    std::tuple<int, int, float, int, int> rank{};
};

GameObject* PointerRouter::PressTarget(int pointerId) const {
    for (const Press& press : presses_)
        if (press.pointerId == pointerId) return press.target.Get();
    return nullptr;
}

PointerRouter::Press* PointerRouter::Find(int pointerId) {
    for (Press& press : presses_)
        if (press.pointerId == pointerId) return &press;
    return nullptr;
}

void PointerRouter::Route(const PointerEvent& event) {
    switch (event.phase) {
    case PointerPhase::Down: Down(event.pointerId, event.position); break;
    case PointerPhase::Move: Move(event.pointerId, event.position); break;
    case PointerPhase::Up: Up(event.pointerId, event.position); break;
    }
}

void PointerRouter::Down(int pointerId, Vec2 position) {
    // This may also raise a click, if the new position lies over the old target.
    if (Find(pointerId)) Up(pointerId, position); // the up was lost (focus change): end that press first
    Graphic* hit = Raycast(position);
    GameObject* target = hit ? HandlerOf(&hit->GetGameObject()) : nullptr;
    if (!target) return;
    // Recorded before the handlers run, so PressTarget already answers for this pointer and
    // CancelPresses can end the press from within one.
    presses_.push_back({pointerId, target, position, position});
    PointerEventData data{pointerId, position, position, Vec2(0)};
    Send<IPointerDownHandler>(target, [&](IPointerDownHandler& handler) { handler.OnPointerDown(data); });
}

void PointerRouter::Move(int pointerId, Vec2 position) {
    Press* press = Find(pointerId);
    if (!press || position == press->lastPosition) return;
    PointerEventData data{pointerId, position, press->pressPosition, position - press->lastPosition};
    // Everything needed from press is taken before Send: a handler may change presses_ and leave
    // the pointer dangling.
    press->lastPosition = position;
    GameObject* target = press->target.Get();
    Send<IDragHandler>(target, [&](IDragHandler& handler) { handler.OnDrag(data); });
}

void PointerRouter::Up(int pointerId, Vec2 position) {
    Press* press = Find(pointerId);
    if (!press) return;
    PointerEventData data{pointerId, position, press->pressPosition, position - press->lastPosition};
    // Copied because the erase below invalidates press. Removing the entry before the handlers run
    // also keeps a nested CancelPresses from sending a second up.
    Ref<GameObject> target = press->target;
    presses_.erase(presses_.begin() + (press - presses_.data()));
    Send<IPointerUpHandler>(target.Get(), [&](IPointerUpHandler& handler) { handler.OnPointerUp(data); });
    // An up handler may have destroyed the object; then no click follows.
    if (!target) return;
    Graphic* hit = Raycast(position);
    // Handler objects are compared, not graphics, so pressing a button's picture and releasing
    // over its label still clicks.
    if (hit && HandlerOf(&hit->GetGameObject()) == target.Get())
        Send<IPointerClickHandler>(target.Get(), [&](IPointerClickHandler& handler) { handler.OnPointerClick(data); });
}

void PointerRouter::CancelPresses() {
    // Taken out first: an up handler may press again or cancel in turn.
    std::vector<Press> cancelled;
    cancelled.swap(presses_);
    for (const Press& press : cancelled) {
        // No new event exists here, so the last known position is reported with no movement.
        PointerEventData data{press.pointerId, press.lastPosition, press.pressPosition, Vec2(0)};
        Send<IPointerUpHandler>(press.target.Get(), [&](IPointerUpHandler& handler) { handler.OnPointerUp(data); });
    }
}

Graphic* PointerRouter::Raycast(Vec2 screenPoint) const {
    Hit best;
    const auto& canvases = ui_.Canvases();
    for (std::size_t i = 0; i < canvases.size(); ++i) {
        const Canvas* canvas = canvases[i];
        if (!canvas || !canvas->IsActiveAndEnabled()) continue;
        // A canvas inside another one is walked as part of it.
        const GameObject* parent = canvas->GetGameObject().Parent();
        if (parent && parent->GetComponentInParent<Canvas>()) continue;
        // Restarts for each outermost canvas; canvasOrder ranks before it, so indices of different
        // canvases never need to be comparable.
        int drawIndex = 0;
        Visit(canvas->GetGameObject(), *canvas, screenPoint, static_cast<int>(i), drawIndex, best);
    }
    return best.graphic;
}

// Walks the tree parent first, passing drawIndex by reference so that it keeps rising across
// siblings and children. Elements of a nested canvas are projected and ranked with the outermost
// canvas's mode, camera and sorting order.
void PointerRouter::Visit(const GameObject& object, const Canvas& canvas, Vec2 point, int canvasOrder, int& drawIndex,
                          Hit& best) const {
    if (!object.ActiveInHierarchy()) return;
    for (auto& component : object.Components()) {
        auto* graphic = dynamic_cast<Graphic*>(component.get());
        if (!graphic || !graphic->RaycastTarget() || !graphic->IsActiveAndEnabled()) continue;
        ++drawIndex;
        const RectTransform* rect = graphic->GetRectTransform();
        if (!rect) continue;
        std::array<Vec2, 4> quad;
        float depth = 0;
        bool visible = true;
        auto corners = rect->WorldCorners();
        for (std::size_t c = 0; c < 4; ++c) {
            Vec3 screen = canvas.ScreenPointOf(corners[c]);
            quad[c] = Vec2(screen);
            // With a camera, one corner at or behind it rules out the whole element, since its
            // projected quad would be meaningless.
            visible = visible && (!canvas.UsesCamera() || screen.z > 0);
            // The farthest corner counts: depths 4, 4, 6 and 6 give 6, ranked as -6 and so above
            // an element at depth 8.
            depth = std::max(depth, screen.z);
        }
        if (!visible || !InQuad(point, quad)) continue;
        int tier = canvas.RenderMode() == CanvasRenderMode::ScreenSpaceOverlay ? 1 : 0;
        std::tuple<int, int, float, int, int> rank{tier, canvas.SortingOrder(), -depth, canvasOrder, drawIndex};
        if (!best.graphic || rank > best.rank) best = {graphic, rank};
    }
    for (auto& child : object.Children()) Visit(*child, canvas, point, canvasOrder, drawIndex, best);
}

} // namespace Engine
