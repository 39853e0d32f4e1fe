/*
 * Creates a WebGL 2 context on a page's canvas and translates browser input and visibility into a
 * queue that PollEvents hands out. Most handlers receive the WebCanvas as their data pointer;
 * pagehide and pageshow reach it through an exported C function and liveCanvas. Mouse and touch
 * share one pointer: whichever goes down first keeps it until LiftPointer. Positions are converted
 * with the sizes last measured by UpdateSize, so it has to run again whenever the canvas's size on
 * the page or the pixel ratio changes.
 */
#include "engine/render/web/WebCanvas.hpp"

#include "engine/render/Gl.hpp"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstring>

namespace Engine {

namespace {

WebCanvas* liveCanvas = nullptr; // the page's pagehide and pageshow handlers reach it

// "KeyW" gives 'W' - 'A' + 'a' = 'w'. The tests run left to right, so code[4] is read only after
// code[3] proved to be a letter and not the end of the string. Codes that match nothing give None.
KeyCode KeyFromCode(const char* code) {
    // KeyboardEvent.code names the key's place, so a layout's letters do not matter.
    if (std::strncmp(code, "Key", 3) == 0 && code[3] >= 'A' && code[3] <= 'Z' && code[4] == '\0')
        return KeyForLetter(static_cast<char>(code[3] - 'A' + 'a'));
    struct Named {
        const char* code;
        KeyCode key;
    };
    static constexpr Named kNamed[] = {{"ArrowUp", KeyCode::UpArrow},     {"ArrowDown", KeyCode::DownArrow},
                                       {"ArrowLeft", KeyCode::LeftArrow}, {"ArrowRight", KeyCode::RightArrow},
                                       {"Escape", KeyCode::Escape},       {"Space", KeyCode::Space},
                                       {"Enter", KeyCode::Return},        {"NumpadEnter", KeyCode::Return}};
    for (const Named& named : kNamed)
        if (std::strcmp(code, named.code) == 0) return named.key;
    return KeyCode::None;
}

// clang-format off
// pagehide and pageshow are not among html5.h's events; beforeunload is not
// used, as phones often skip it.
EM_JS(void, ListenToPageLifecycle, (), {
    window.addEventListener("pagehide", () => Module._WebCanvasPageVisibility(1));
    window.addEventListener("pageshow", () => Module._WebCanvasPageVisibility(document.hidden ? 1 : 0));
});
// clang-format on

} // namespace

// C linkage keeps the name unmangled and EMSCRIPTEN_KEEPALIVE keeps the function in the build, so
// the script can call it as Module._WebCanvasPageVisibility.
extern "C" EMSCRIPTEN_KEEPALIVE void WebCanvasPageVisibility(int hidden) {
    // The page's listeners outlive the canvas, so they may call when there is none.
    if (liveCanvas) liveCanvas->OnPageVisibility(hidden != 0);
}

// Static functions fit the C callback signature, and being nested they can reach WebCanvas's
// private state. Returning EM_TRUE suppresses the browser's default action for the event.
struct WebCanvas::Callbacks {
    static EM_BOOL Touch(int type, const EmscriptenTouchEvent* event, void* data) {
        WebCanvas& self = *static_cast<WebCanvas*>(data);
        for (int i = 0; i < event->numTouches; ++i) {
            const EmscriptenTouchPoint& touch = event->touches[i];
            // The list also holds fingers that did not cause this event. When finger 9 lands while
            // finger 7 steers, 7 is skipped here as unchanged and 9 is refused below because
            // touchHeld_ is set.
            if (!touch.isChanged) continue;
            Vec2 position = self.ToPixels(static_cast<double>(touch.targetX), static_cast<double>(touch.targetY));
            if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
                if (self.touchHeld_ || self.mouseHeld_) continue; // a second finger does not steer
                self.touchHeld_ = true;
                self.touchId_ = touch.identifier;
                self.lastPointer_ = position;
                self.Push(WindowEventKind::PointerDown, position);
            } else if (self.touchHeld_ && touch.identifier == self.touchId_) {
                // Stored before the lift, since LiftPointer reports lastPointer_.
                self.lastPointer_ = position;
                if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) self.Push(WindowEventKind::PointerMove, position);
                else self.LiftPointer(); // touchend or touchcancel
            }
        }
        return EM_TRUE; // no scrolling, zooming, long-press menu or emulated mouse events
    }

    static EM_BOOL Mouse(int type, const EmscriptenMouseEvent* event, void* data) {
        WebCanvas& self = *static_cast<WebCanvas*>(data);
        // A move is not caused by a button, so its button field says nothing and only presses and
        // releases are filtered by it.
        if (event->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
        Vec2 position = self.ToPixels(static_cast<double>(event->targetX), static_cast<double>(event->targetY));
        switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            if (self.touchHeld_ || self.mouseHeld_) return EM_TRUE;
            self.mouseHeld_ = true;
            self.lastPointer_ = position;
            self.Push(WindowEventKind::PointerDown, position);
            return EM_TRUE;
        case EMSCRIPTEN_EVENT_MOUSEMOVE:
            if (!self.mouseHeld_) return EM_FALSE;
            self.lastPointer_ = position;
            self.Push(WindowEventKind::PointerMove, position);
            return EM_TRUE;
        // The release is listened for on the window, so its target position is not relative to the
        // canvas and cannot go through ToPixels.
        default: // mouseup, anywhere on the page: the position of the last move stands
            if (self.mouseHeld_) self.LiftPointer();
            return EM_FALSE;
        }
    }

    static EM_BOOL Key(int type, const EmscriptenKeyboardEvent* event, void* data) {
        KeyCode key = KeyFromCode(event->code);
        if (key == KeyCode::None) return EM_FALSE;
        // A repeat is not queued but still returns EM_TRUE, or a held arrow key would start
        // scrolling the page.
        if (!event->repeat)
            static_cast<WebCanvas*>(data)->Push(
                type == EMSCRIPTEN_EVENT_KEYDOWN ? WindowEventKind::KeyDown : WindowEventKind::KeyUp, Vec2(0), key);
        return EM_TRUE;
    }

    static EM_BOOL Visibility(int, const EmscriptenVisibilityChangeEvent* event, void* data) {
        static_cast<WebCanvas*>(data)->OnPageVisibility(event->hidden != 0);
        return EM_FALSE;
    }
};

// The context comes first, as nothing else is worth registering without it. The handlers then get
// the raw address of the heap object, which stays the same when the unique_ptr is returned.
std::unique_ptr<WebCanvas> WebCanvas::Open(const std::string& selector, std::string& error) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    // An opaque canvas keeps the page behind it from showing through where the drawn alpha is
    // below 1.
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.antialias = EM_TRUE;
    // The buffer's content is not kept after it has been shown, so each frame has to be drawn in
    // full.
    attributes.preserveDrawingBuffer = EM_FALSE;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(selector.c_str(), &attributes);
    // Emscripten reports failure as zero or a negative value.
    if (context <= 0) {
        error = "this browser cannot draw WebGL 2 into " + selector;
        return nullptr;
    }
    emscripten_webgl_make_context_current(context);

    std::unique_ptr<WebCanvas> canvas(new WebCanvas(selector, static_cast<int>(context)));
    WebCanvas* self = canvas.get();
    const char* target = self->selector_.c_str();
    emscripten_set_touchstart_callback(target, self, EM_FALSE, &Callbacks::Touch);
    emscripten_set_touchmove_callback(target, self, EM_FALSE, &Callbacks::Touch);
    emscripten_set_touchend_callback(target, self, EM_FALSE, &Callbacks::Touch);
    emscripten_set_touchcancel_callback(target, self, EM_FALSE, &Callbacks::Touch);
    emscripten_set_mousedown_callback(target, self, EM_FALSE, &Callbacks::Mouse);
    emscripten_set_mousemove_callback(target, self, EM_FALSE, &Callbacks::Mouse);
    // On the window rather than the canvas, so a button released outside the canvas still lifts
    // the pointer, and keys arrive without the canvas having the focus.
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_FALSE, &Callbacks::Mouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_FALSE, &Callbacks::Key);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_FALSE, &Callbacks::Key);
    emscripten_set_visibilitychange_callback(self, EM_FALSE, &Callbacks::Visibility);
    if (!liveCanvas) ListenToPageLifecycle();
    liveCanvas = self;
    // Until this has run, cssSize_ is zero and ToPixels answers (0, 0) for every point.
    self->UpdateSize();
    return canvas;
}

// Setting a null callback removes a handler. They hold this object's raw address, so they have to
// go before it does.
WebCanvas::~WebCanvas() {
    const char* target = selector_.c_str();
    emscripten_set_touchstart_callback(target, nullptr, EM_FALSE, nullptr);
    emscripten_set_touchmove_callback(target, nullptr, EM_FALSE, nullptr);
    emscripten_set_touchend_callback(target, nullptr, EM_FALSE, nullptr);
    emscripten_set_touchcancel_callback(target, nullptr, EM_FALSE, nullptr);
    emscripten_set_mousedown_callback(target, nullptr, EM_FALSE, nullptr);
    emscripten_set_mousemove_callback(target, nullptr, EM_FALSE, nullptr);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
    // Another canvas may have taken the place since; its pointer must stay.
    if (liveCanvas == this) liveCanvas = nullptr;
    emscripten_webgl_destroy_context(context_);
}

void WebCanvas::Push(WindowEventKind kind, Vec2 position, KeyCode key) { pending_.push_back({kind, position, key}); }

// Clears both flags and sends one PointerUp, whichever device held the pointer.
void WebCanvas::LiftPointer() {
    if (!mouseHeld_ && !touchHeld_) return;
    mouseHeld_ = touchHeld_ = false;
    Push(WindowEventKind::PointerUp, lastPointer_);
}

void WebCanvas::OnPageVisibility(bool hidden) {
    // One hiding can be reported by both visibilitychange and pagehide; the second report matches
    // hidden_ and stops here.
    if (hidden == hidden_) return;
    hidden_ = hidden;
    if (hidden) LiftPointer();
    Push(hidden ? WindowEventKind::PageHidden : WindowEventKind::PageShown);
    // Called last, so a listener that polls at once finds both the PointerUp and the page event in
    // the queue.
    if (lifecycleListener_) lifecycleListener_();
}

// With a canvas of 400x300 CSS pixels and a buffer of 800x600, the point (100, 50) gives x = 100 *
// 800 / 400 = 200 and y = (300 - 50) * 600 / 300 = 500.
Vec2 WebCanvas::ToPixels(double x, double y) const {
    if (cssSize_.x <= 0 || cssSize_.y <= 0) return Vec2(0);
    return {static_cast<float>(x) * size_.x / cssSize_.x, (cssSize_.y - static_cast<float>(y)) * size_.y / cssSize_.y};
}

void WebCanvas::PollEvents(std::vector<WindowEvent>& out) {
    out.clear();
    out.swap(pending_);
}

Vec2 WebCanvas::UpdateSize() {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(selector_.c_str(), &cssWidth, &cssHeight);
    double ratio = emscripten_get_device_pixel_ratio();
    Vec2 css{static_cast<float>(cssWidth), static_cast<float>(cssHeight)};
    // Adding 0.5 before the cast rounds to the nearest pixel: 411.4 * 2.625 = 1079.925 becomes
    // 1080.
    Vec2 pixels{static_cast<float>(static_cast<int>(cssWidth * ratio + 0.5)),
                static_cast<float>(static_cast<int>(cssHeight * ratio + 0.5))};
    // Updated even when the pixel size stays: 800 CSS pixels at ratio 1 and 400 at ratio 2 both
    // make 800, yet ToPixels needs the new divisor.
    cssSize_ = css;
    // Setting a canvas's size clears it, even to the same size, so this is done only on a change.
    if (pixels != size_) {
        size_ = pixels;
        emscripten_set_canvas_element_size(selector_.c_str(), static_cast<int>(pixels.x), static_cast<int>(pixels.y));
    }
    return size_;
}

std::string WebCanvas::Description() const {
    auto text = [](GLenum name) {
        const GLubyte* value = glGetString(name);
        return value ? std::string(reinterpret_cast<const char*>(value)) : std::string("unknown");
    };
    return text(GL_RENDERER) + ", " + text(GL_VERSION);
}

} // namespace Engine
