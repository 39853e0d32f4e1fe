#pragma once
#include "app/GameSession.hpp"

namespace App {
// Runs a started session without a window, at the options' fixed frame time,
// until --seconds have passed, the timeline quits, or (without --seconds)
// the timeline has no events left. Returns the exit status.
int RunHeadless(GameSession& session);
} // namespace App
