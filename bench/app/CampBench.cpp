// The shipped camp scene, as the game runs it:
//   * CampHeadlessFrame: one headless frame (the world's step through the game
//     session); with argument 1 the hero stands in the arrow generator, so the
//     ring fills and weapons hop onto the pile, and the pile is held at
//     kHeldPile arrows (what arrives beyond them is spent at once, as at the
//     smith): every frame measured carries the same pile.
//   * CampWindowFrame1280x720: a whole frame of window mode (events, step,
//     frame building, drawing) with the hero in the arrow generator and its
//     pile filled and held as above, in a 1280 x 720 window, shown without
//     waiting for the display; its "fps" counter is the figure to quote, its
//     CPU time the main thread's part of the frame. Under Xvfb with
//     LIBGL_ALWAYS_SOFTWARE=1 it measures mesa's software renderer.
//     CampWindowFrame720x1280 is the upright phone screen, CampWindowFrameScaled
//     the two at render scales below 1.
#include "app/GameSession.hpp"
#include "bench/support/AllocationCounter.hpp"
#include "bench/support/CampSession.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Screen.hpp"
#include "engine/graphics/FontAtlas.hpp"
#include "engine/graphics/FrameBuilder.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Window.hpp"
#include "game/items/Inventory.hpp"

#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Bench::CampSession;

constexpr float kFrame = 1.0f / 60;
constexpr int kHeldPile = 30;

// The arrows the hero carries.
int CarriedArrows() {
    Items::Inventory* inventory = Items::Inventory::instance.Get();
    if (!inventory) return 0;
    for (const Items::ArrowData& stack : inventory->Items)
        if (stack.typeItems == Items::TypeItems::Arrow) return stack.amount;
    return 0;
}

// Spends what the hero carries beyond kHeldPile arrows.
void HoldPile() {
    if (int extra = CarriedArrows() - kHeldPile; extra > 0)
        Items::Inventory::instance.Get()->RemoveArrow(Items::TypeItems::Arrow, extra);
}

// Puts the hero into the arrow generator and plays until its pile holds
// kHeldPile arrows; false when ten minutes of play do not fill it.
bool FillPileAtGenerator(CampSession& camp) {
    camp.Session().Frame(kFrame); // the level start places the hero first
    camp.PutHeroAt("Generators/ArrowGenerator");
    for (int i = 0; i < 60 * 60 * 10 && CarriedArrows() < kHeldPile; ++i) camp.Session().Frame(kFrame);
    HoldPile();
    return CarriedArrows() >= kHeldPile;
}

void BM_CampHeadlessFrame(benchmark::State& state) {
    CampSession camp;
    if (!camp.error.empty()) {
        state.SkipWithError(camp.error.c_str());
        return;
    }
    const bool atGenerator = state.range(0) == 1;
    auto frame = [&] {
        camp.Session().Frame(kFrame);
        if (atGenerator) HoldPile();
    };
    if (atGenerator && !FillPileAtGenerator(camp)) {
        state.SkipWithError("the pile did not fill in ten minutes of play");
        return;
    }
    // Long enough for pools, piles and routine frames to warm up.
    for (int i = 0; i < 600; ++i) frame();
    Bench::AllocationScope allocations;
    std::uint64_t frames = 0;
    for (auto _ : state) {
        frame();
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations.Count()) / static_cast<double>(frames);
    state.counters["carried"] = CarriedArrows();
    state.SetLabel(atGenerator ? "hero in the arrow generator, pile held at its size" : "hero idle");
}
BENCHMARK(BM_CampHeadlessFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The step and the CPU side of drawing it (frame building at 1280 x 720,
// without text), hero idle: the desktop's figure for the browser build's
// web/bench/CampFrameBench.cpp.
void BM_CampHeadlessFrameAndBuild(benchmark::State& state) {
    CampSession camp;
    if (!camp.error.empty()) {
        state.SkipWithError(camp.error.c_str());
        return;
    }
    Engine::FrameBuilder builder(nullptr);
    auto frame = [&] {
        camp.Session().Frame(kFrame);
        benchmark::DoNotOptimize(builder.Build(camp.World(), Engine::Vec2(1280, 720)));
    };
    for (int i = 0; i < 600; ++i) frame();
    Bench::AllocationScope allocations;
    std::uint64_t frames = 0;
    for (auto _ : state) {
        Bench::AllocationTraceScope trace;
        frame();
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations.Count()) / static_cast<double>(frames);
}
BENCHMARK(BM_CampHeadlessFrameAndBuild)->Unit(benchmark::kMicrosecond);

// A whole window frame at width x height, the scene drawn at `scale` of it (0: the automatic choice).
void WindowFrame(benchmark::State& state, int width, int height, float scale) {
    std::string error;
    auto window = Engine::Window::Open({"Camp benchmark", width, height, true}, error);
    if (!window) {
        state.SkipWithError(("no display: " + error).c_str());
        return;
    }
    auto renderer = Engine::Renderer::Create(error);
    if (!renderer) {
        state.SkipWithError(error.c_str());
        return;
    }
    CampSession camp;
    if (!camp.error.empty()) {
        state.SkipWithError(camp.error.c_str());
        return;
    }
    std::optional<Engine::FontAtlas> font;
    if (auto path = Engine::FontAtlas::FindDefaultFont()) font = Engine::FontAtlas::Load(*path, error);
    if (font) renderer->SetFont(*font);
    renderer->SetRenderScale(scale > 0 ? scale : Engine::Renderer::AutoRenderScale(window->FramebufferSize()));
    Engine::FrameBuilder builder(font ? &*font : nullptr);
    if (!FillPileAtGenerator(camp)) {
        state.SkipWithError("the pile did not fill in ten minutes of play");
        return;
    }
    std::vector<Engine::WindowEvent> events;
    auto frame = [&] {
        window->PollEvents(events);
        Engine::Vec2 size = window->FramebufferSize();
        camp.World().System<Engine::Screen>().SetSize(static_cast<int>(size.x), static_cast<int>(size.y));
        camp.Session().Frame(kFrame);
        HoldPile();
        renderer->Draw(builder.Build(camp.World(), size));
        window->SwapBuffers(0);
    };
    for (int i = 0; i < 30; ++i) frame();
    for (auto _ : state) frame();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["render_scale"] = renderer->RenderScale();
    state.SetLabel(window->Description());
}

void BM_CampWindowFrame1280x720(benchmark::State& state) { WindowFrame(state, 1280, 720, 0); }
BENCHMARK(BM_CampWindowFrame1280x720)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CampWindowFrame720x1280(benchmark::State& state) { WindowFrame(state, 720, 1280, 0); }
BENCHMARK(BM_CampWindowFrame720x1280)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same at render scales of 75 % and 50 % (the argument: the scale in per cent, the window upright when 1).
void BM_CampWindowFrameScaled(benchmark::State& state) {
    const bool upright = state.range(1) == 1;
    WindowFrame(state, upright ? 720 : 1280, upright ? 1280 : 720, static_cast<float>(state.range(0)) / 100);
}
BENCHMARK(BM_CampWindowFrameScaled)
    ->Args({75, 0})
    ->Args({75, 1})
    ->Args({50, 0})
    ->Args({50, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
