/*
 * Runs as JavaScript in the page: it resumes the suspended audio context on the player's input and
 * hangs an analyser on the output gain for measuring. It looks up the current OpenAL context once,
 * so without one it adds no listeners and does not set Module.audio.
 */
#include "engine/audio/openal/web/WebAudioStart.hpp"

#include <emscripten.h>

namespace Engine::WebAudio {

namespace {
// clang-format off
EM_JS(void, WatchFirstInput, (), {
    var context = AL.currentCtx;
    if (!context) return;
    var audio = context.audioCtx;
    var tap = audio.createAnalyser();
    tap.fftSize = 2048;
    context.gain.connect(tap);
    var samples = new Float32Array(tap.fftSize);
    Module.audio = {
        state: function() { return audio.state; },
        // Holds the sound as a browser does before the first input (for the page's tests).
        suspend: function() { return audio.suspend(); },
        level: function() {
            tap.getFloatTimeDomainData(samples);
            var loudest = 0;
            for (var i = 0; i < samples.length; ++i) loudest = Math.max(loudest, Math.abs(samples[i]));
            return loudest;
        }
    };
    var events = ['pointerdown', 'touchstart', 'keydown', 'mousedown'];
    var start = function() {
        // The listeners stay on the page, so input also ends a later suspension; a running context
        // is left alone.
        if (audio.state !== 'suspended') return;
        audio.resume();
    };
    events.forEach(function(name) { document.addEventListener(name, start, {capture: true, passive: true}); });
});
// clang-format on
} // namespace

void StartOnFirstInput() { WatchFirstInput(); }

} // namespace Engine::WebAudio
