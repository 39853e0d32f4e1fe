// The camp's headless frame compiled to WebAssembly, measured the way
// bench/app/CampBench.cpp measures it natively, so that the figures compare
// the same work, hero idle: BM_CampHeadlessFrame/0 (the world's step) and
// BM_CampHeadlessFrameAndBuild (the step and the CPU side of drawing it at
// 1280 x 720, without text):
//   cmake --build build/web --target camp_frame_bench
//   node build/web/camp_frame_bench.js
#include "app/GameSession.hpp"
#include "engine/core/World.hpp"
#include "engine/graphics/FrameBuilder.hpp"
#include "game/persistence/SaveManager.hpp"

#include <chrono>
#include <cstdio>
#include <string>

namespace {

constexpr float kFrame = 1.0f / 60;
// As the desktop benchmark: 600 frames for pools and routine frames to warm
// up, then about as many frames as it measures (the camp's state moves on
// with game time, so the same stretch of play is compared).
constexpr int kWarmUpFrames = 600;
constexpr int kMeasuredFrames = 50000;
// The engine first runs the code in its quick baseline tier and compiles what
// turns out hot with its optimising one as the frames go by: before that the
// first few thousand frames cost up to three times as much, and what runs
// only once or twice a frame counts as hot last. A page that has played a while (30,000 frames are about eight
// minutes) runs the optimised code, so a pass of play in a session of its own
// compiles it before anything is measured (after a pass of 5,000 frames the
// step still measured 1 to 2 % slower).
constexpr int kCompilerWarmUpFrames = 30000;

double MicrosecondsPerFrame(bool buildFrames, int run, int measuredFrames) {
    Game::SaveLoadSystem::SaveManager::ResetProcessState();
    App::Options options;
    options.headless = true;
    options.dataDir = "/tmp/camp-bench-" + std::to_string(run);
    App::GameSession session(options);
    if (auto failure = session.Start()) {
        std::fprintf(stderr, "camp_frame_bench: %s\n", failure->message.c_str());
        return -1;
    }
    Engine::FrameBuilder builder(nullptr);
    auto frame = [&] {
        session.Frame(kFrame);
        if (buildFrames) builder.Build(session.GetWorld(), Engine::Vec2(1280, 720));
    };
    for (int i = 0; i < kWarmUpFrames; ++i) frame();
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < measuredFrames; ++i) frame();
    std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
    return spent.count() / measuredFrames;
}

} // namespace

int main() {
    if (MicrosecondsPerFrame(true, 0, kCompilerWarmUpFrames) < 0) return 1;
    for (int run = 1; run <= 2; ++run) {
        bool build = run == 2;
        double cost = MicrosecondsPerFrame(build, run, kMeasuredFrames);
        if (cost < 0) return 1;
        std::printf("%s (wasm)  %8.2f us per frame\n", build ? "CampHeadlessFrameAndBuild" : "CampHeadlessFrame/0",
                    cost);
    }
    return 0;
}
