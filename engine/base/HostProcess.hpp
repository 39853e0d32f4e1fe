#pragma once
// What the game sets up in its process before anything else, so that the way
// it was started cannot hurt it:
// - standard input, output and error that were closed at start are opened on
//   the null device, so that no file the game opens later (the lock file, a
//   save) takes their numbers and receives what is printed;
// - SIGPIPE is ignored: a reader of the error stream that goes away (a pipe
//   closed early) makes writes there fail quietly instead of ending the game
//   before it saves.
// Where the platform has neither (a browser page), this does nothing.
namespace Engine::HostProcess {

void Prepare();

} // namespace Engine::HostProcess
