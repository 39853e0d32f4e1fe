#pragma once
// Routes pointer events (mouse or touches) to user-interface elements.
//
//  * A down goes to the topmost element under the pointer that is a raycast
//    target (an enabled Graphic with raycastTarget on an active object of an
//    enabled canvas): from that element up through its parents, the first
//    object with an enabled pointer handler (down, drag, up or click) takes
//    it. A raycast target with no handler above it swallows the down, so an
//    element covering another one shields it.
//  * Moves of that pointer are drags and go to the same object, also when the
//    pointer has left it; the up goes there too, and a click follows when the
//    up happens over that object again.
//  * Topmost: overlay canvases above world-space ones; then the higher
//    sortingOrder; then, in world space, the nearer element; then the canvas
//    enabled later; within a canvas, the element later in the hierarchy
//    (drawn later).
// Every enabled component of the object that implements the event's handler gets it.
#include "engine/core/Object.hpp"
#include "engine/math/MathUtil.hpp"

#include <vector>

namespace Engine {

class Canvas;
class GameObject;
class Graphic;
class UISystem;
struct PointerEvent;
struct PointerEventData;

class PointerRouter {
public:
    explicit PointerRouter(UISystem& ui) : ui_(ui) {}

    void Route(const PointerEvent& event);
    // The topmost raycast target under a screen point, or nullptr.
    Graphic* Raycast(Vec2 screenPoint) const;
    // The object that took the down of a pointer that is still down, or nullptr.
    GameObject* PressTarget(int pointerId) const;
    // Lets go of every pointer that is down: each target gets its up (no
    // click), and later moves and ups of those pointers go nowhere. A panel
    // that opens over the game takes the fingers off what is under it so.
    void CancelPresses();

private:
    struct Press {
        int pointerId;
        Ref<GameObject> target;
        Vec2 pressPosition;
        Vec2 lastPosition;
    };
    struct Hit;

    void Down(int pointerId, Vec2 position);
    void Move(int pointerId, Vec2 position);
    void Up(int pointerId, Vec2 position);
    Press* Find(int pointerId);
    void Visit(const GameObject& object, const Canvas& canvas, Vec2 point, int canvasOrder, int& drawIndex,
               Hit& best) const;

    UISystem& ui_;
    std::vector<Press> presses_;
};

} // namespace Engine
