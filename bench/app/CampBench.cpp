// The shipped camp scene, as the game runs it:
//   * CampHeadlessFrame: one headless frame (the world's step through the game
//     session); with argument 1 the hero stands in the arrow generator, so the
//     ring fills, weapons hop and the pile grows and is kept at its size.
//   * CampWindowFrame1280x720: a whole frame of window mode (events, step,
//     frame building, drawing) in a 1280 x 720 window, shown without waiting
//     for the display; its "fps" counter is the figure to quote. Under Xvfb
//     with LIBGL_ALWAYS_SOFTWARE=1 it measures mesa's software renderer.
#include "app/GameSession.hpp"
#include "bench/support/AllocationCounter.hpp"
#include "bench/support/CampSession.hpp"
#include "engine/core/World.hpp"
#include "engine/graphics/FontAtlas.hpp"
#include "engine/graphics/FrameBuilder.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Window.hpp"
#include "engine/ui/UISystem.hpp"

#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Bench::CampSession;

constexpr float kFrame = 1.0f / 60;

void BM_CampHeadlessFrame(benchmark::State& state) {
    CampSession camp;
    if (!camp.error.empty()) {
        state.SkipWithError(camp.error.c_str());
        return;
    }
    if (state.range(0) == 1) camp.PutHeroAt("Generators/ArrowGenerator");
    // Long enough for pools and routine frames to warm up, and for the pile of a
    // hero in the generator to reach its limit (40 copies, in about a minute).
    for (int i = 0; i < 6000; ++i) camp.Session().Frame(kFrame);
    Bench::AllocationScope allocations;
    std::uint64_t frames = 0;
    for (auto _ : state) {
        camp.Session().Frame(kFrame);
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations.Count()) / static_cast<double>(frames);
    state.SetLabel(state.range(0) == 1 ? "hero in the arrow generator" : "hero idle");
}
BENCHMARK(BM_CampHeadlessFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_CampWindowFrame1280x720(benchmark::State& state) {
    std::string error;
    auto window = Engine::Window::Open({"Camp benchmark", 1280, 720, true}, error);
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
    Engine::FrameBuilder builder(font ? &*font : nullptr);
    camp.PutHeroAt("Generators/ArrowGenerator");
    std::vector<Engine::WindowEvent> events;
    auto frame = [&] {
        window->PollEvents(events);
        Engine::Vec2 size = window->FramebufferSize();
        camp.World().System<Engine::UISystem>().SetScreenSize(static_cast<int>(size.x), static_cast<int>(size.y));
        camp.Session().Frame(kFrame);
        renderer->Draw(builder.Build(camp.World(), size));
        window->SwapBuffers(0);
    };
    for (int i = 0; i < 30; ++i) frame();
    for (auto _ : state) frame();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel(window->Description());
}
BENCHMARK(BM_CampWindowFrame1280x720)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
