#pragma once
#include "app/GameSession.hpp"

namespace App {
// The browser's sibling of RunWindow: takes the page's canvas, starts the
// session and hands the frames to the browser's main loop (one per display
// refresh; none while the page is hidden). Returns at once; an error is
// shown on the page and logged.
void RunWebPage(GameSession& session);
} // namespace App
