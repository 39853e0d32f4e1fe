// Pointer routing over a busy overlay: 300 elements in 30 panels; a drag
// from a press to a release across the screen every 60 frames.
#include "bench/support/AllocationCounter.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Screen.hpp"
#include "engine/platform/Input.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/PointerHandlers.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UISystem.hpp"

#include <benchmark/benchmark.h>

using namespace Engine;

namespace {

// Steps a world with a crowded overlay while one pointer is dragged across it again and again.
// Each frame pushes a single pointer event into Input and then steps the world, which carries it
// to the elements. The handlers only store the position, so the cost measured is that of the step
// and its routing, not of their own work.
struct Stick : Behaviour, IPointerDownHandler, IDragHandler, IPointerUpHandler {
    Vec2 last{0};
    void OnPointerDown(const PointerEventData& data) override { last = data.position; }
    void OnDrag(const PointerEventData& data) override { last = data.position; }
    void OnPointerUp(const PointerEventData& data) override { last = data.position; }
};

void BM_RouteADragOver300Elements(benchmark::State& state) {
    World world;
    world.CreateScene("Bench");
    world.System<UISystem>();
    world.System<Screen>().SetSize(1080, 1920);
    GameObject& canvas = world.CreateGameObject("Canvas");
    canvas.AddComponent<Canvas>();
    for (int p = 0; p < 30; ++p) {
        GameObject& panel = world.CreateGameObject("Panel", canvas.GetTransform());
        panel.AddComponent<RectTransform>().SetSizeDelta({300, 300});
        // Six columns and five rows. Columns are 170 apart but panels are 300 wide, so neighbours
        // in a row overlap and one point can lie over several panels.
        panel.GetTransform().SetPosition(
            {static_cast<float>(100 + (p % 6) * 170), static_cast<float>(200 + (p / 6) * 330), 0});
        for (int e = 0; e < 10; ++e) {
            // No position is set, so the ten elements of a panel lie on top of each other.
            GameObject& element = world.CreateGameObject("Element", panel.GetTransform());
            element.AddComponent<RectTransform>().SetSizeDelta({40, 40});
            element.AddComponent<Image>();
            element.AddComponent<Stick>();
        }
    }
    Input& input = world.System<Input>();
    int frame = 0;
    auto step = [&] {
        // A drag lasts 60 frames: pressed at (100, 300) in phase 0, moved through phases 1 to 58,
        // released at (985, 1480) in phase 59.
        int phase = frame % 60;
        Vec2 at{static_cast<float>(100 + phase * 15), static_cast<float>(300 + phase * 20)};
        input.PushPointer(phase == 0 ? PointerPhase::Down : phase == 59 ? PointerPhase::Up : PointerPhase::Move, 0, at);
        world.Step(1.0f / 60.0f);
        ++frame;
    };
    // Two whole drags, ending on a release, so the measured frames begin with a fresh press.
    for (int i = 0; i < 120; ++i) step();
    Bench::AllocationScope allocations;
    std::uint64_t frames = 0;
    for (auto _ : state) {
        step();
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations.Count()) / static_cast<double>(frames);
}
BENCHMARK(BM_RouteADragOver300Elements)->Unit(benchmark::kMicrosecond);

} // namespace
