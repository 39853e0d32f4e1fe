// A frame of a camp-sized scene: about 200 shapes (ground, huts, trees,
// rocks, 20 walkers with round shadows), labels over ten walkers, two puffs,
// and an overlay with a joystick, a countdown ring and a cash label.
//   * HeadlessFrame: the world's frame alone, as the headless mode runs it.
//   * BuildFrame: what a drawn frame adds on the CPU (instances, shadows, quads).
//   * WindowFrame: a whole drawn frame in a 1280 x 720 window, shown without
//     waiting for the display; its "fps" counter is the figure to quote. Under
//     Xvfb with LIBGL_ALWAYS_SOFTWARE=1 it measures mesa's software renderer.
#include "bench/support/AllocationCounter.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Screen.hpp"
#include "engine/effects/ParticleEffect.hpp"
#include "engine/graphics/DirectionalLight.hpp"
#include "engine/graphics/FontAtlas.hpp"
#include "engine/graphics/FrameBuilder.hpp"
#include "engine/graphics/MeshRenderer.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Window.hpp"
#include "engine/camera/Camera.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/TextMesh.hpp"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

using namespace Engine;

namespace {

// Walks its object round a circle.
class Walker : public Behaviour {
public:
    // The point walked round, in world space. It must be set before the first Update, which
    // overwrites the object's position.
    Vec3 centre{0};
    // Angle on the circle in radians, growing by one a second: a full turn takes about 6.3
    // seconds, at 2 units a second on a radius of 2.
    float phase = 0;
    void Update() override {
        phase += GetWorld().GetTime().DeltaTime();
        GetTransform().SetPosition(centre + Vec3(std::cos(phase) * 2, 1, std::sin(phase) * 2));
        // The minus sign keeps the walker facing along its path, with +z as forward. At phase 0 it
        // stands at +x of the centre, moves towards +z and has a yaw of 0.
        GetTransform().SetEulerAngles({0, glm::degrees(-phase), 0});
    }
};

struct CampScene {
    World world;
    // Pointers to transforms that the world owns, kept so that the labels can be attached to the
    // first ten walkers.
    std::vector<Transform*> walkers;
    // Counted by Shape, one for each renderer: 1 ground, 24 for huts, 100 for trees, 45 rocks and
    // 60 for walkers make 230.
    int shapes = 0;

    // The window benchmark passes its framebuffer size, so that the overlay is laid out for the
    // surface it is drawn on.
    explicit CampScene(Vec2 screen = {1280, 720}) {
        world.CreateScene("Camp");
        world.System<Screen>().SetSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
        Random& random = world.GetRandom();
        GameObject& sun = world.CreateGameObject("Sun");
        sun.GetTransform().SetEulerAngles({50, -30, 0});
        sun.AddComponent<DirectionalLight>();
        Shape(world.CreateGameObject("Ground"), MeshKind::Plane, {0.4f, 0.62f, 0.32f, 1}).SetScale({6, 1, 6});
        // Puts a new object at a random spot in a square reaching `spread` units each way from the
        // origin, at ground height. The return type is spelled out because a lambda would
        // otherwise deduce a GameObject by value, not a reference.
        auto place = [&](const char* name, float spread) -> GameObject& {
            GameObject& object = world.CreateGameObject(name);
            object.GetTransform().SetPosition({random.Range(-spread, spread), 0, random.Range(-spread, spread)});
            return object;
        };
        for (int i = 0; i < 12; ++i) { // huts: walls and a roof
            GameObject& hut = place("Hut", 14);
            Shape(hut, MeshKind::Box, {0.7f, 0.55f, 0.38f, 1}).SetOffset({0, 1, 0});
            // A second renderer on the same object. Its own offset and scale set it apart from the
            // walls, while the transform's scale set below belongs to the object they share.
            MeshRenderer& roof = Shape(hut, MeshKind::Cone, {0.65f, 0.25f, 0.2f, 1});
            roof.SetOffset({0, 2.5f, 0});
            roof.SetScale({2.6f, 1.2f, 2.6f});
            hut.GetTransform().SetLocalScale({2.2f, 1, 2.2f});
        }
        for (int i = 0; i < 50; ++i) { // trees: trunk and crown
            GameObject& tree = place("Tree", 28);
            MeshRenderer& trunk = Shape(tree, MeshKind::Cylinder, {0.45f, 0.3f, 0.2f, 1});
            trunk.SetOffset({0, 1, 0});
            trunk.SetScale({0.4f, 1, 0.4f});
            MeshRenderer& crown = Shape(tree, MeshKind::Cone, {0.2f, 0.5f, 0.25f, 1});
            crown.SetOffset({0, 3, 0});
            crown.SetScale({2, 2.5f, 2});
        }
        for (int i = 0; i < 45; ++i)
            Shape(place("Rock", 25), MeshKind::Sphere, {0.55f, 0.55f, 0.58f, 1}).SetScale({1.2f, 0.7f, 1});
        for (int i = 0; i < 20; ++i) { // walkers: body, head, weapon
            GameObject& walker = place("Walker", 12);
            auto& walk = walker.AddComponent<Walker>();
            // The random spot becomes the middle of the circle, and the first step moves the
            // walker off it.
            walk.centre = walker.GetTransform().Position();
            // Starts neighbours in the list one radian apart, so the walkers do not move in
            // unison.
            walk.phase = static_cast<float>(i);
            MeshRenderer& body = Shape(walker, MeshKind::Capsule, {0.25f, 0.45f, 0.85f, 1});
            body.SetCastShadow(true);
            body.SetScale({0.8f, 0.5f, 0.8f});
            Shape(walker, MeshKind::Sphere, {0.95f, 0.8f, 0.65f, 1}).SetOffset({0, 0.85f, 0});
            MeshRenderer& sword = Shape(walker, MeshKind::Box, {0.8f, 0.8f, 0.85f, 1});
            sword.SetOffset({0.45f, 0.2f, 0.2f});
            sword.SetScale({0.08f, 0.08f, 0.9f});
            walkers.push_back(&walker.GetTransform());
        }
        for (int i = 0; i < 10; ++i) { // hit points over the first walkers
            // A child of the walker, so it follows with no code of its own, 1.6 units above the
            // walker's origin.
            GameObject& label = world.CreateGameObject("Label", *walkers[i]);
            label.GetTransform().SetLocalPosition({0, 1.6f, 0});
            TextMesh& text = label.AddComponent<TextMesh>();
            text.SetText("3");
            text.SetCharacterSize(0.5f);
        }
        for (int i = 0; i < 2; ++i) { // clouds
            auto& cloud = place("Cloud", 10).AddComponent<ParticleEffect>();
            // Looping, so that frames measured long after the start still have puffs in them.
            cloud.SetLoop(true);
            cloud.SetBurstCount(12);
        }

        GameObject& camera = world.CreateGameObject("Camera");
        camera.SetTag(Camera::kMainCameraTag);
        camera.AddComponent<Camera>();
        camera.GetTransform().SetPosition({0, 11, -12});
        // From 11 up and 12 back, this looks down at about 42 degrees on the middle of the camp.
        camera.GetTransform().LookAt({0, 0, 0});

        GameObject& hud = world.CreateGameObject("Hud");
        hud.AddComponent<Canvas>();
        Widget(hud, "Joystick", {240, 240}, {200, 200}, "Circle").SetColor({1, 1, 1, 0.35f});
        Widget(hud, "Handle", {240, 240}, {80, 80}, "Circle").SetColor({1, 1, 1, 0.8f});
        Image& ring = Widget(hud, "Countdown", {940, 540}, {80, 80}, "Ring");
        ring.SetFillMethod(ImageFillMethod::Radial);
        // A fixed 60 percent, which no code here changes, so the ring is the same in each frame.
        ring.SetFillAmount(0.6f);
        // Laid out by hand in the way Widget does it, because Widget adds an Image and this
        // element needs a Text.
        GameObject& cash = world.CreateGameObject("Cash", hud.GetTransform());
        RectTransform& cashRect = cash.AddComponent<RectTransform>();
        cashRect.SetAnchorMin({0, 0});
        cashRect.SetAnchorMax({0, 0});
        cashRect.SetSizeDelta({200, 50});
        cashRect.SetAnchoredPosition({1100, 660});
        Text& cashText = cash.AddComponent<Text>();
        cashText.SetText("1250");
        cashText.SetFontSize(40);
        // Part of the setup because the BuildFrame benchmark never steps the world itself: without
        // this it would build from objects that have not started.
        world.Step(1.0f / 60); // everything starts
    }

    // Adds an overlay image under the canvas. Both anchors sit on the (0, 0) corner, so `centre`
    // is measured from that corner and `size` is absolute instead of stretching with the canvas.
    // The image is returned for colour or fill settings.
    Image& Widget(GameObject& canvas, const char* name, Vec2 centre, Vec2 size, const char* sprite) {
        GameObject& object = world.CreateGameObject(name, canvas.GetTransform());
        RectTransform& rect = object.AddComponent<RectTransform>();
        rect.SetAnchorMin({0, 0});
        rect.SetAnchorMax({0, 0});
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(centre);
        Image& image = object.AddComponent<Image>();
        image.SetSprite(sprite);
        return image;
    }

    // Adds one more renderer to the object, so repeated calls build a figure out of several
    // meshes. The renderer is returned for its offset, scale or shadow.
    MeshRenderer& Shape(GameObject& object, MeshKind kind, const Color& color) {
        auto& renderer = object.AddComponent<MeshRenderer>();
        renderer.SetMesh(kind);
        renderer.SetColor(color);
        ++shapes;
        return renderer;
    }
};

// Empty both when no font is found and when loading it fails; the error text is dropped. Callers
// then go on without a font instead of skipping the benchmark.
std::optional<FontAtlas> LoadFont() {
    std::string error;
    auto path = FontAtlas::FindDefaultFont();
    return path ? FontAtlas::Load(*path, error) : std::nullopt;
}

void BM_HeadlessFrame200Shapes(benchmark::State& state) {
    CampScene scene;
    // Two seconds of world time, so that starting up and growing buffers fall outside the
    // measurement.
    for (int i = 0; i < 120; ++i) scene.world.Step(1.0f / 60);
    Bench::AllocationScope allocations;
    std::uint64_t frames = 0;
    for (auto _ : state) {
        scene.world.Step(1.0f / 60);
        ++frames;
    }
    // Counted before the counters are filled in: each new counter allocates.
    const double allocationsPerFrame = static_cast<double>(allocations.Count()) / static_cast<double>(frames);
    state.counters["shapes"] = scene.shapes;
    state.counters["allocs_per_frame"] = allocationsPerFrame;
}
BENCHMARK(BM_HeadlessFrame200Shapes)->Unit(benchmark::kMicrosecond);

void BM_BuildFrame200Shapes(benchmark::State& state) {
    CampScene scene;
    std::optional<FontAtlas> font = LoadFont();
    // The builder gets a pointer into `font`, which is declared first and so outlives it, or null
    // when there is no font.
    FrameBuilder builder(font ? &*font : nullptr);
    for (int i = 0; i < 10; ++i) builder.Build(scene.world, {1280, 720});
    Bench::AllocationScope allocations;
    std::uint64_t frames = 0;
    for (auto _ : state) {
        // The world is not stepped between builds, so each iteration turns the same state into a
        // frame and only the builder's work is timed.
        benchmark::DoNotOptimize(builder.Build(scene.world, {1280, 720}).worldQuads.data());
        ++frames;
    }
    const double allocationsPerFrame = static_cast<double>(allocations.Count()) / static_cast<double>(frames);
    state.counters["meshes"] = static_cast<double>(builder.Frame().MeshCount());
    state.counters["allocs_per_frame"] = allocationsPerFrame;
}
BENCHMARK(BM_BuildFrame200Shapes)->Unit(benchmark::kMicrosecond);

void BM_WindowFrame200Shapes1280x720(benchmark::State& state) {
    std::string error;
    // Opened before the renderer, since OpenGL work needs a context. Locals are destroyed in
    // reverse order, so the renderer also goes before the window.
    auto window = Window::Open({"Benchmark", 1280, 720, true}, error);
    if (!window) {
        state.SkipWithError(("no display: " + error).c_str());
        // SkipWithError only marks the run as failed; without the return, the code below would go
        // on and use the missing window.
        return;
    }
    auto renderer = Renderer::Create(error);
    if (!renderer) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::optional<FontAtlas> font = LoadFont();
    if (font) renderer->SetFont(*font);
    // The framebuffer can differ from the 1280 x 720 asked for on a scaled display, so the scene
    // and the builder both take its real size.
    CampScene scene(window->FramebufferSize());
    FrameBuilder builder(font ? &*font : nullptr);
    std::vector<WindowEvent> events;
    // One whole frame: events, world step, build and draw, then the swap. The events are drained
    // to keep the window responsive and are not passed to the world.
    auto frame = [&] {
        window->PollEvents(events);
        scene.world.Step(1.0f / 60);
        renderer->Draw(builder.Build(scene.world, window->FramebufferSize()));
        // An interval of 0 does not wait for the display, which would otherwise cap the figure at
        // its refresh rate.
        window->SwapBuffers(0);
    };
    for (int i = 0; i < 10; ++i) frame();
    for (auto _ : state) frame();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel(window->Description());
}
// Real time makes both the frame time and the fps rate follow the wall clock, so waiting on the
// driver counts as well as this thread's CPU time.
BENCHMARK(BM_WindowFrame200Shapes1280x720)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
