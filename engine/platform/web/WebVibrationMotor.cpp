#include "engine/platform/web/WebVibrationMotor.hpp"

#include <emscripten.h>

namespace Engine {

namespace {
// clang-format off
// Node (the frame benchmark) has no navigator at all.
EM_JS(int, PageCanVibrate, (), {
    return typeof navigator !== "undefined" && typeof navigator.vibrate === "function" ? 1 : 0;
});
// A page not yet touched may refuse; that is the browser's call, not an error.
EM_JS(void, PageVibrate, (int milliseconds), { try { navigator.vibrate(milliseconds); } catch (e) {} });
// clang-format on
} // namespace

std::unique_ptr<WebVibrationMotor> WebVibrationMotor::Open() {
    if (!PageCanVibrate()) return nullptr;
    return std::make_unique<WebVibrationMotor>();
}

void WebVibrationMotor::Vibrate(int milliseconds) { PageVibrate(milliseconds); }

} // namespace Engine
