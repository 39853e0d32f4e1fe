#pragma once
// Whether a window can be opened here, and why not; the window tests skip
// only where no display can be opened at all.
#include <string>

#ifdef GAME_HAS_WINDOW
#include "engine/render/Window.hpp"
#endif

namespace TestSupport {

inline bool DisplayOpens(std::string& why) {
#ifdef GAME_HAS_WINDOW
    return Engine::Window::Open({"Display probe", 64, 64, false}, why) != nullptr;
#else
    why = "this build has no window";
    return false;
#endif
}

} // namespace TestSupport
