#include "app/web/WebRunner.hpp"

#include "app/FrameLoop.hpp"
#include "app/KeyboardStickSource.hpp"
#include "app/level/LevelObjects.hpp"
#include "app/WindowEvents.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/graphics/MeshRenderer.hpp"
#include "engine/platform/Vibration.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/level/PauseMenu.hpp"
#include "engine/base/Log.hpp"
#include "engine/platform/Application.hpp"
#include "engine/platform/Screen.hpp"
#include "engine/render/web/WebCanvas.hpp"
#include "engine/scene/AssetStore.hpp"
#include "game/treasure/Cash.hpp"

#include <emscripten.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <stdexcept>
#include <vector>

namespace App {

namespace {

// Everything the page's frames use; lives until the page goes.
struct WebPage {
    GameSession* session = nullptr;
    std::unique_ptr<Engine::WebCanvas> canvas;
    std::unique_ptr<Engine::Renderer> renderer;
    std::optional<KeyboardStickSource<WindowEventSource>> events;
    std::optional<FrameLoop> loop;
    double lastFrame = 0; // ms
    long frames = 0;
    double updateMs = 0; // summed cost of the game's steps
    double drawMs = 0;   // summed cost of building and submitting the frames
    std::string probe;   // the last probe's text, kept alive for the page's script
};

WebPage page;

// clang-format off
EM_JS(void, ShowOnPage, (const char* kind, const char* text), {
    if (Module.onGameStatus) Module.onGameStatus(UTF8ToString(kind), UTF8ToString(text));
});
// clang-format on

void Fail(const std::string& message) {
    Engine::Log::Error(message);
    ShowOnPage("error", message.c_str());
}

void Frame() {
    double start = emscripten_get_now();
    page.loop->Frame(static_cast<float>((start - page.lastFrame) / 1000.0), page.canvas->UpdateSize());
    page.lastFrame = start;
    page.updateMs += page.loop->StepSeconds() * 1000;
    page.drawMs += page.loop->DrawSeconds() * 1000;
    if (++page.frames == 1) ShowOnPage("first-frame", "");
}

// Where an interface element shows: its rectangle's corners in screen pixels
// (left, bottom, right, top; origin bottom left), or null while hidden.
nlohmann::json ScreenRect(const Engine::GameObject& object) {
    const Engine::RectTransform* rect = object.GetComponent<Engine::RectTransform>();
    if (!rect || !object.ActiveInHierarchy()) return nullptr;
    auto corners = rect->WorldCorners();
    return {corners[0].x, corners[0].y, corners[2].x, corners[2].y};
}

// A well-known object of the level as the page's tests read it: its path,
// whether it shows, where it stands, its rectangle on the screen and its colour.
nlohmann::json ObjectProbe(const Engine::World& world, std::string_view name) {
    const Engine::GameObject* object = LevelObjects::Find(world, name);
    if (!object) return nullptr;
    const Engine::Vec3 position = object->GetTransform().Position();
    nlohmann::json probe = {{"path", LevelObjects::PathOf(name)},
                            {"active", object->ActiveInHierarchy()},
                            {"position", {position.x, position.y, position.z}},
                            {"rect", ScreenRect(*object)},
                            {"colour", nullptr}};
    if (const auto* mesh = object->GetComponent<Engine::MeshRenderer>()) {
        const Engine::Color& colour = mesh->GetColor();
        probe["colour"] = {colour.r, colour.g, colour.b, colour.a};
    }
    return probe;
}

// The pause menu as the player sees it: open or not, its switches, and where its controls are.
nlohmann::json MenuProbe(Engine::World& world) {
    const Engine::GameObject* root = LevelObjects::Find(world, "PauseMenu");
    const PauseMenu* menu = root ? root->GetComponent<PauseMenu>() : nullptr;
    if (!menu) return nullptr;
    auto& audio = world.System<Engine::AudioSystem>();
    auto& vibration = world.System<Engine::Vibration>();
    return {
        {"open", menu->IsOpen()},           {"sound", audio.SoundEnabled()},        {"music", audio.MusicEnabled()},
        {"vibration", vibration.Enabled()}, {"canVibrate", vibration.CanVibrate()}, {"pulses", vibration.PulsesSent()}};
}

} // namespace

void RunWebPage(GameSession& session) {
    page.session = &session;
    std::string error;
    page.canvas = Engine::WebCanvas::Open("#canvas", error);
    if (!page.canvas) return Fail("cannot draw: " + error);
    page.renderer = Engine::Renderer::Create(error);
    if (!page.renderer) return Fail("cannot draw: " + error);
    if (auto failure = session.Start()) return Fail(failure->message);
    Engine::Log::Info("canvas: " + page.canvas->Description());
    // A page with a keyboard steers with it too.
    page.events.emplace(
        session.Keyboard(), session.GetWorld().System<Engine::Input>(),
        [](const TimelineEvent& event) { page.session->Deliver(event); },
        [&session](InputSource::Deliver through) {
            return WindowEventSource([](std::vector<Engine::WindowEvent>& out) { page.canvas->PollEvents(out); },
                                     std::move(through), session.GetOptions().frameTimeGiven);
        });
    page.loop.emplace(session, *page.renderer, *page.events);
    // A hidden page gets no frames: its pause (and save) is delivered at once.
    page.canvas->SetLifecycleListener([] { page.events->Wrapped().DeliverPending(); });
    emscripten_set_main_loop(&Frame, 0, false);
}

} // namespace App

// A read-only view of the running game for the page's tests and its frame
// figures: frames drawn, the mean cost of a step and of a draw, whether the
// game is paused, the hero's position and the cash.
extern "C" EMSCRIPTEN_KEEPALIVE const char* GameProbe() {
    using App::page;
    nlohmann::json probe = {{"frames", page.frames}};
    if (page.frames > 0) {
        probe["updateMs"] = page.updateMs / static_cast<double>(page.frames);
        probe["drawMs"] = page.drawMs / static_cast<double>(page.frames);
    }
    if (page.frames > 0) { // the session has started
        Engine::World& world = page.session->GetWorld();
        probe["paused"] = world.System<Engine::Application>().IsPaused();
        probe["time"] = world.GetTime().Now();
        probe["screen"] = {world.System<Engine::Screen>().Width(), world.System<Engine::Screen>().Height()};
        probe["menu"] = App::MenuProbe(world);
        if (const Engine::GameObject* hero = App::LevelObjects::Find(world, "Hero")) {
            const Engine::Vec3 position = hero->GetTransform().Position();
            probe["hero"] = {position.x, position.y, position.z};
        }
        // The saved record, not the amount: reading the amount would mark the cash for saving.
        if (Cash* cash = world.System<Engine::AssetStore>().Find<Cash>("Cash"))
            probe["cash"] = nlohmann::json::parse(cash->SaveData()).value("amount", 0);
    }
    page.probe = probe.dump();
    return page.probe.c_str();
}

// One well-known object of the level by its name (app/level/LevelObjects.cpp),
// for the page's tests: null before the first frame and while the scene lacks
// it; an unknown name gets an error naming it.
extern "C" EMSCRIPTEN_KEEPALIVE const char* GameObjectProbe(const char* name) {
    nlohmann::json probe = nullptr;
    try {
        if (App::page.frames > 0) probe = App::ObjectProbe(App::page.session->GetWorld(), name);
    } catch (const std::out_of_range& unknown) { probe = {{"error", unknown.what()}}; }
    App::page.probe = probe.dump();
    return App::page.probe.c_str();
}

// The phone's back gesture, caught by the page: the game hears its menu key.
extern "C" EMSCRIPTEN_KEEPALIVE void GameBackGesture() {
    if (!App::page.session || App::page.frames == 0) return;
    App::TimelineEvent key;
    key.key = Engine::KeyCode::Escape;
    for (auto type : {App::TimelineEventType::KeyDown, App::TimelineEventType::KeyUp}) {
        key.type = type;
        App::page.session->Deliver(key);
    }
}
