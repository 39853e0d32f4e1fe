// The camp's headless frame compiled to WebAssembly, measured the way
// bench/app/CampBench.cpp measures it natively, so that the figures compare
// the same work: BM_CampHeadlessFrame (the world's step) and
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
// Pools, piles and routine frames warm up in 600 frames; the rest gives the
// engine time to compile the hot code with its optimising tier.
constexpr int kWarmUpFrames = 200000;
constexpr int kMeasuredFrames = 500000;

double MicrosecondsPerFrame(bool heroAtGenerator, bool buildFrames, int run) {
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
    Engine::FrameBuilder builder(nullptr);
    auto frame = [&] {
        session.Frame(kFrame);
        if (buildFrames) builder.Build(session.GetWorld(), Engine::Vec2(1280, 720));
    };
    for (int i = 0; i < kWarmUpFrames; ++i) frame();
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kMeasuredFrames; ++i) frame();
    std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
    return spent.count() / kMeasuredFrames;
}

} // namespace

int main() {
    const char* labels[] = {"hero idle", "hero in the arrow generator"};
    int run = 0;
    for (bool build : {false, true})
        for (int place = 0; place < 2; ++place) {
            double cost = MicrosecondsPerFrame(place == 1, build, run++);
            if (cost < 0) return 1;
            std::printf("CampHeadlessFrame%s/%d (wasm)  %8.1f us per frame  (%s)\n", build ? "AndBuild" : "", place,
                        cost, labels[place]);
        }
    return 0;
}
