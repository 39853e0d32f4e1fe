#pragma once
// The operating system's requests to end the game: an interrupt (Ctrl-C), a
// termination (a logout, a service manager) or a hang-up (a closed terminal).
// Each is taken as closing the window: the game pauses, saves and quits.
//
// Install once, early in the process; the game loop asks Received() each
// frame. Where the platform has no such signals, nothing is ever received.
#include <string>

namespace Engine::QuitSignals {

void Install();
bool Received();
// The name of the signal received ("SIGTERM"), empty before one was.
std::string ReceivedName();

} // namespace Engine::QuitSignals
