#pragma once
#include "app/GameSession.hpp"

namespace App {
// Opens the window, starts the session and plays until the window closes or
// --seconds have passed. Without a display it says so and returns
// kExitCannotRun. Returns the exit status.
int RunWindow(GameSession& session);
} // namespace App
