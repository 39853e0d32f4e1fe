#pragma once
// Browsers keep a page's audio context suspended until the player touches
// the page or presses a key. This resumes emscripten's OpenAL context on the
// first such input, and gives the page a tap on the output for its tests:
// Module.audio.state() is the context's state ("running" once started),
// Module.audio.level() the loudest sample of the last few milliseconds and
// Module.audio.suspend() holds the sound as a browser does before any input.
namespace Engine::WebAudio {

// Call once the OpenAL device is open.
void StartOnFirstInput();

} // namespace Engine::WebAudio
