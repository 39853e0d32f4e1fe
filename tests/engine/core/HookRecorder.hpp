#pragma once
// A behaviour that writes every hook it receives into a shared log, as
// "label.Hook", and can run a test's action inside any of them.
#include "engine/core/World.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace TestSupport {

using HookLog = std::vector<std::string>;

class HookRecorder : public Engine::Behaviour {
public:
    using Action = std::function<void(HookRecorder&)>;

    HookRecorder(HookLog& log, std::string label) : log_(&log), label_(std::move(label)) {}

    Action onAwake, onEnable, onStart, onFixedUpdate, onUpdate, onLateUpdate, onDisable, onDestroy;
    bool logUpdates = true; // FixedUpdate, Update and LateUpdate

    void Awake() override { Note("Awake", onAwake); }
    void OnEnable() override { Note("OnEnable", onEnable); }
    void Start() override { Note("Start", onStart); }
    void FixedUpdate() override { NoteUpdate("FixedUpdate", onFixedUpdate); }
    void Update() override { NoteUpdate("Update", onUpdate); }
    void LateUpdate() override { NoteUpdate("LateUpdate", onLateUpdate); }
    void OnDisable() override { Note("OnDisable", onDisable); }
    void OnDestroy() override { Note("OnDestroy", onDestroy); }
    void OnApplicationPause(bool paused) override { Write(paused ? "Pause" : "Resume"); }

    void Write(const std::string& what) { log_->push_back(label_ + "." + what); }
    const std::string& Label() const { return label_; }

private:
    void Note(const char* hook, const Action& action) {
        Write(hook);
        if (action) action(*this);
    }
    void NoteUpdate(const char* hook, const Action& action) {
        if (logUpdates) Write(hook);
        if (action) action(*this);
    }

    HookLog* log_;
    std::string label_;
};

// A system that writes the frame points it is called at.
class PhaseRecorder : public Engine::WorldSystem {
public:
    explicit PhaseRecorder(Engine::World& world) : WorldSystem(world) {}
    HookLog* log = nullptr;
    void OnPhysicsStep() override { Write("PhysicsStep"); }
    void OnInput() override { Write("Input"); }
    void OnAnimate() override { Write("Animate"); }
    void OnDraw() override { Write("Draw"); }
    void OnFrameEnd() override { Write("FrameEnd"); }

private:
    void Write(const char* what) {
        if (log) log->push_back(std::string("system.") + what);
    }
};

// Keeps only the entries that end with one of `hooks` (".Awake", ...).
inline HookLog Only(const HookLog& log, std::initializer_list<std::string> hooks) {
    HookLog kept;
    for (auto& line : log)
        for (auto& hook : hooks)
            if (line.size() >= hook.size() && line.compare(line.size() - hook.size(), hook.size(), hook) == 0)
                kept.push_back(line);
    return kept;
}

// A world with one scene and a log that outlives it (its teardown still logs).
class HookWorld : public ::testing::Test {
protected:
    HookLog log;
    Engine::World world;
    Engine::Scene& scene = world.CreateScene("Main");

    HookRecorder& Add(Engine::GameObject& object, const std::string& label) {
        return object.AddComponent<HookRecorder>(log, label);
    }
    // One frame with exactly one physics step.
    void Frame() { world.Step(0.02f); }
    HookLog Take() { return std::exchange(log, {}); }
};

} // namespace TestSupport
