#pragma once
// A small headless world that shows the engine core at work: a spawner lends
// walkers from a pool on a timer, walkers wander and return to the pool, a
// windmill turns every physics step, and a reporter prints once per game
// second. A small example of the engine's parts without the game's
// (build/release/demo_world [seconds] [seed]).
#include <cstddef>
#include <cstdint>
#include <iosfwd>

namespace Examples {

struct DemoSettings {
    double seconds = 10; // game seconds to run
    std::uint32_t seed = 1;
    float frameTime = 1.0f / 60; // every frame is this long
};

struct DemoReport {
    std::uint64_t frames = 0;
    std::uint64_t physicsSteps = 0;
    std::size_t objects = 0; // objects in the world at the end
    int lent = 0;            // walkers taken from the pool
    int returned = 0;        // walkers that went back to it
    int routinesStarted = 0;
    int routinesFinished = 0;
    std::size_t routinesWaiting = 0; // at the end
};

// Runs the demo for the given game time, printing a line per game second and
// a summary to `out`. The same settings give the same run.
DemoReport RunDemoWorld(const DemoSettings& settings, std::ostream& out);

} // namespace Examples
