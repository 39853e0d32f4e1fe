#include "engine/base/QuitSignals.hpp"

#include <csignal>

#if defined(__unix__) && !defined(__EMSCRIPTEN__)
#define QUIT_SIGNALS_POSIX 1
#endif

namespace Engine::QuitSignals {

namespace {
// Written only by the handler; the game loop reads it.
volatile std::sig_atomic_t received = 0;
} // namespace

#ifdef QUIT_SIGNALS_POSIX

namespace {
void OnQuitSignal(int number) { received = number; }
} // namespace

void Install() {
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    // Restarting keeps blocking calls (a read, a write of the save) from failing half-way.
    action.sa_flags = SA_RESTART;
    for (int number : {SIGINT, SIGTERM, SIGHUP}) sigaction(number, &action, nullptr);
}

#else

void Install() {}

#endif

bool Received() { return received != 0; }

std::string ReceivedName() {
    switch (received) {
    case 0: return "";
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
#ifdef QUIT_SIGNALS_POSIX
    case SIGHUP: return "SIGHUP";
#endif
    default: return "signal " + std::to_string(received);
    }
}

} // namespace Engine::QuitSignals
