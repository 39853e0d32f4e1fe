// The camp's headless frame compiled to WebAssembly, measured the way
// bench/app/CampBench.cpp measures it natively (BM_CampHeadlessFrame), so
// that the two figures compare the same work:
//   cmake --build build/web --target camp_frame_bench
//   node build/web/camp_frame_bench.js
#include "app/GameSession.hpp"
#include "engine/core/World.hpp"
#include "game/persistence/SaveManager.hpp"

#include <chrono>
#include <cstdio>
#include <string>

namespace {

constexpr float kFrame = 1.0f / 60;
// Pools, piles and routine frames warm up in 600 frames; the rest gives the
// engine time to compile the hot code with its optimising tier.
constexpr int kWarmUpFrames = 200000;
constexpr int kMeasuredFrames = 500000;

double MicrosecondsPerFrame(bool heroAtGenerator, int run) {
    Game::SaveLoadSystem::SaveManager::ResetProcessState();
    App::Options options;
    options.headless = true;
    options.dataDir = "/tmp/camp-bench-" + std::to_string(run);
    App::GameSession session(options);
    if (auto failure = session.Start()) {
        std::fprintf(stderr, "camp_frame_bench: %s\n", failure->message.c_str());
        return -1;
    }
    if (heroAtGenerator) {
        Engine::Scene& camp = *session.GetWorld().ActiveScene();
        Engine::GameObject* hero = camp.Find("Hero");
        Engine::GameObject* generator = camp.Find("Generators/ArrowGenerator");
        if (hero && generator)
            hero->GetTransform().SetPosition(generator->GetTransform().Position() + Engine::Vec3(1.1f, 0, 0));
    }
    for (int i = 0; i < kWarmUpFrames; ++i) session.Frame(kFrame);
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kMeasuredFrames; ++i) session.Frame(kFrame);
    std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
    return spent.count() / kMeasuredFrames;
}

} // namespace

int main() {
    const char* labels[] = {"hero idle", "hero in the arrow generator"};
    for (int run = 0; run < 2; ++run) {
        double cost = MicrosecondsPerFrame(run == 1, run);
        if (cost < 0) return 1;
        std::printf("CampHeadlessFrame/%d (wasm)  %8.1f us per frame  (%s)\n", run, cost, labels[run]);
    }
    return 0;
}
