/*
 * Supplies the enum, record, assets and behaviours that scene-data tests load, call and dump. Each
 * Describe function ties names used in the data to members, and RegisterTestTypes enters the types
 * in a registry, which must happen before data can name them. Target's operations and Witness's
 * hooks append text to the one list behind Calls(), so a test can check what ran and in which
 * order. Nothing here empties that list, so entries stay until a caller clears it.
 */
#pragma once
// Small components, records and assets with one field of every kind, shared
// by the scene-data tests.
#include "engine/scene/Event.hpp"
#include "engine/RegisterEngineTypes.hpp"
#include "engine/scene/TypeRegistry.hpp"

#include <array>
#include <string>
#include <vector>

namespace SceneTest {

// The values skip 3, so BigAxe is 4 although it is fourth in the list at index 3; code that mixes
// up index and value gives a wrong result. Names and numbers are repeated in RegisterTestTypes and
// must be kept in step by hand.
enum class Kind { Arrow = 0, Sword = 1, Chest = 2, BigAxe = 4 };

struct Stat {
    // Starts at 1 rather than 0, so a test can tell a default that was kept from a member that was
    // zeroed: {"level": 5} must leave speed at 1.
    float speed = 1;
    std::int32_t level = 0;
    static void Describe(Engine::TypeBuilder<Stat>& type) {
        type.Field("speed", &Stat::speed).Field("level", &Stat::level);
    }
};

// What the test components' operations and hooks were called with, in order;
// data-built components cannot be handed a log, so they share this one.
inline std::vector<std::string>& Calls() {
    // A static local of an inline function is one object for the whole program, even when several
    // source files include this header, and it is built on the first call.
    static std::vector<std::string> calls;
    return calls;
}

class Config : public Engine::Asset {
public:
    // Unlocked goes through its getter and setter, while the others are bound straight to members.
    // enableCount is not described, so data cannot set it and it stays out of dumps.
    static void Describe(Engine::TypeBuilder<Config>& type) {
        type.Field("amount", &Config::amount)
            .Field("stat", &Config::stat)
            .Field("Changed", &Config::Changed)
            .Operation("SetAmount", &Config::SetAmount)
            .Property("Unlocked", &Config::GetUnlocked, &Config::SetUnlocked);
    }
    // Counts instead of setting a flag, so that being enabled twice can be told from once.
    void OnEnable() override { ++enableCount; }
    void SetAmount(std::int32_t value) { amount = value; }
    bool GetUnlocked() const { return unlocked; }
    void SetUnlocked(bool value) { unlocked = value; }

    std::int32_t amount = 0;
    Stat stat;
    Engine::Event<> Changed;
    bool unlocked = false;
    int enableCount = 0;
};

// Related to Config only through Asset, so it can stand for an asset of the wrong type where a
// Config is wanted.
class OtherConfig : public Engine::Asset {};

class Target : public Engine::Behaviour {
public:
    // Offers one operation for each kind of argument, plus one without any and one with two, so
    // bindings of every shape have something to call.
    static void Describe(Engine::TypeBuilder<Target>& type) {
        type.Field("number", &Target::number)
            .Operation("Ping", &Target::Ping)
            .Operation("TakeInt", &Target::TakeInt)
            .Operation("TakeFloat", &Target::TakeFloat)
            .Operation("TakeBool", &Target::TakeBool)
            .Operation("TakeText", &Target::TakeText)
            .Operation("TakeObject", &Target::TakeObject)
            .Operation("TakeConfig", &Target::TakeConfig)
            .Operation("TakeKind", &Target::TakeKind)
            .Operation("Added", &Target::Added);
    }
    void Ping() { Record("Ping"); }
    void TakeInt(std::int32_t value) { Record("TakeInt " + std::to_string(value)); }
    // std::to_string prints six decimals, so 2.5 is logged as "TakeFloat 2.500000"; expected texts
    // must be written that way.
    void TakeFloat(float value) { Record("TakeFloat " + std::to_string(value)); }
    void TakeBool(bool value) { Record(std::string("TakeBool ") + (value ? "true" : "false")); }
    void TakeText(const std::string& value) { Record("TakeText " + value); }
    // An empty reference is logged as "none" instead of being dereferenced.
    void TakeObject(Engine::Ref<Engine::GameObject> value) {
        Record("TakeObject " + (value ? value->GetName() : "none"));
    }
    void TakeConfig(Engine::Ref<Config> value) { Record("TakeConfig " + (value ? value->GetName() : "none")); }
    // Logs the number, not the name: BigAxe gives "TakeKind 4".
    void TakeKind(Kind value) { Record("TakeKind " + std::to_string(static_cast<int>(value))); }
    void Added(Kind kind, std::int32_t count) {
        Record("Added " + std::to_string(static_cast<int>(kind)) + " " + std::to_string(count));
    }

    std::int32_t number = 0;

private:
    // Puts the object's name in front, so calls on different objects can be told apart: TakeInt(3)
    // on object "T" is logged as "T.TakeInt 3".
    void Record(std::string call) { Calls().push_back(ObjectName() + "." + call); }
};

// Logs its lifecycle, with what its references held at Awake.
class Witness : public Engine::Behaviour {
public:
    static void Describe(Engine::TypeBuilder<Witness>& type) {
        type.Field("seen", &Witness::seen).Field("OnPoke", &Witness::OnPoke).Operation("Poke", &Witness::Poke);
    }
    // Shows whether references were filled before Awake ran. Object "A" whose seen is "B" logs
    // "Awake A saw B"; with an empty reference it logs just "Awake A".
    void Awake() override { Calls().push_back("Awake " + ObjectName() + (seen ? " saw " + seen->GetName() : "")); }
    void OnEnable() override { Calls().push_back("OnEnable " + ObjectName()); }
    // Only logs; it does not raise OnPoke, which a test has to do itself.
    void Poke() { Calls().push_back("Poke " + ObjectName()); }

    Engine::Ref<Engine::GameObject> seen;
    Engine::Event<> OnPoke;
};

// One field of every kind the data may fill.
class Everything : public Engine::Behaviour {
public:
    // These names are the keys in scene data and in dumps, so renaming one breaks the JSON texts
    // in the tests even if the member keeps its name.
    static void Describe(Engine::TypeBuilder<Everything>& type) {
        type.Field("flag", &Everything::flag)
            .Field("count", &Everything::count)
            .Field("speed", &Everything::speed)
            .Field("label", &Everything::label)
            .Field("kind", &Everything::kind)
            .Field("offset", &Everything::offset)
            .Field("point", &Everything::point)
            .Field("turn", &Everything::turn)
            .Field("tint", &Everything::tint)
            .Field("other", &Everything::other)
            .Field("target", &Everything::target)
            .Field("config", &Everything::config)
            .Field("counts", &Everything::counts)
            .Field("kinds", &Everything::kinds)
            .Field("points", &Everything::points)
            .Field("flags", &Everything::flags)
            .Field("corners", &Everything::corners)
            .Field("stat", &Everything::stat)
            .Field("stats", &Everything::stats)
            .Field("others", &Everything::others)
            .Field("OnAdded", &Everything::OnAdded);
    }

    bool flag = false;
    std::int32_t count = 0;
    float speed = 0;
    std::string label;
    Kind kind = Kind::Arrow;
    Engine::Vec2 offset{0};
    Engine::Vec3 point{0};
    Engine::Quat turn = Engine::kIdentityRotation;
    Engine::Color tint;
    Engine::Ref<Engine::GameObject> other;
    Engine::Ref<Target> target;
    Engine::Ref<Config> config;
    std::vector<std::int32_t> counts;
    std::vector<Kind> kinds;
    std::vector<Engine::Vec3> points;
    // std::vector<bool> packs its elements and hands out proxies instead of bool references, so
    // generic list code that takes an element's address fails on this field.
    std::vector<bool> flags;
    // The one list of fixed length; the braces zero both elements until data fills them.
    std::array<float, 2> corners{};
    Stat stat;
    std::vector<Stat> stats;
    std::vector<Engine::Ref<Engine::GameObject>> others;
    // Its arguments match Target::Added, so a binding to that operation needs no "argument" in the
    // data.
    Engine::Event<Kind, std::int32_t> OnAdded;
};

inline void RegisterTestTypes(Engine::TypeRegistry& registry) {
    Engine::RegisterEngineTypes(registry);
    registry.AddEnum<Kind>("Kind", {{"Arrow", 0}, {"Sword", 1}, {"Chest", 2}, {"BigAxe", 4}});
    // The data name has a dot and differs from the C++ name, so code that looks the record up must
    // use "Holder.Stat".
    registry.AddRecord<Stat>("Holder.Stat");
    registry.AddAsset<Config>("Config");
    registry.AddAsset<OtherConfig>("OtherConfig");
    registry.AddComponent<Target>("Target");
    registry.AddComponent<Everything>("Everything");
    registry.AddComponent<Witness>("Witness");
}

} // namespace SceneTest
