#pragma once
// A small game for the save system: a data folder, a build list of three
// scenes ("Camp" = 0, "Forest" = 1, and 2, which cannot be built) of which the
// first two each carry a SaveManager and the saveables a test lays out, a
// cash asset and a stats table asset.
#include "engine/base/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Application.hpp"
#include "engine/platform/SceneManager.hpp"
#include "engine/scene/AssetStore.hpp"
#include "engine/RegisterEngineTypes.hpp"
#include "engine/scene/TypeRegistry.hpp"
#include "game/persistence/RegisterPersistenceTypes.hpp"
#include "game/persistence/SaveManager.hpp"
#include "game/persistence/SaveableExample.hpp"
#include "tests/support/ReflectedField.hpp"
#include "tests/support/TempFolder.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace PersistenceTest {

using namespace Game::SaveLoadSystem;

// An asset whose amount registers when read and when written.
struct CashData {
    std::int32_t amount = 0;
    static void Describe(Engine::TypeBuilder<CashData>& type) { type.Field("amount", &CashData::amount); }
};
class TestCash : public Engine::Asset, public Saveable<TestCash, CashData> {
public:
    static void Describe(Engine::TypeBuilder<TestCash>& type) { DescribeSaveable(type); }
    std::int32_t amount() {
        Registrate();
        return _Data.amount;
    }
    void amount(std::int32_t value) {
        _Data.amount = value;
        Registrate();
    }
};

// An asset with a nested record and an extra step in LoadData.
struct TableStat {
    float maxDistance = 0;
    float speed = 0;
    static void Describe(Engine::TypeBuilder<TableStat>& type) {
        type.Field("maxDistance", &TableStat::maxDistance).Field("speed", &TableStat::speed);
    }
};
struct TableData {
    bool canPickChest = false;
    TableStat currentStat;
    static void Describe(Engine::TypeBuilder<TableData>& type) {
        type.Field("canPickChest", &TableData::canPickChest).Field("currentStat", &TableData::currentStat);
    }
};
class TestTable : public Engine::Asset, public Saveable<TestTable, TableData, TableStat> {
public:
    static void Describe(Engine::TypeBuilder<TestTable>& type) { DescribeSaveable(type); }
    // What listeners of the stat event saw: the speed, and whether the table was registered then.
    std::vector<std::pair<float, bool>> statChanges;
    void OnDataLoaded() { statChanges.emplace_back(_Data.currentStat.speed, detail::IsRegistered(*this)); }
    const TableData& Record() const { return _Data; }
};

// A scene component whose `open` registers when read and written; it notes
// what it saw when it woke and before its first frame.
struct GateData {
    bool open = false;
    static void Describe(Engine::TypeBuilder<GateData>& type) { type.Field("open", &GateData::open); }
};
class TestGate : public Engine::Behaviour, public Saveable<TestGate, GateData> {
public:
    static void Describe(Engine::TypeBuilder<TestGate>& type) { DescribeSaveable(type); }
    std::optional<bool> openAtAwake, openAtStart;
    void Awake() override { openAtAwake = _Data.open; }
    void Start() override { openAtStart = open(); }
    bool open() {
        Registrate();
        return _Data.open;
    }
    void open(bool value) {
        _Data.open = value;
        Registrate();
    }
};

inline const Engine::TypeRegistry& Registry() {
    static const std::unique_ptr<Engine::TypeRegistry> registry = [] {
        auto types = std::make_unique<Engine::TypeRegistry>();
        Engine::RegisterEngineTypes(*types);
        RegisterPersistenceTypes(*types);
        types->AddRecord<CashData>("TestCash.Data");
        types->AddAsset<TestCash>("TestCash");
        types->AddRecord<TableStat>("TestTable.Stat");
        types->AddRecord<TableData>("TestTable.Data");
        types->AddAsset<TestTable>("TestTable");
        types->AddRecord<GateData>("TestGate.Data");
        types->AddComponent<TestGate>("TestGate");
        return types;
    }();
    return *registry;
}

// The scene-data field `ID` of any saveable, as the loader fills it.
template <class T> std::string& IdOf(T& saveable) {
    return TestSupport::FieldOf<std::string>(Registry(), saveable, "ID");
}

inline const char* const kCashGuid = "11111111-1111-4111-8111-111111111111";
inline const char* const kTableGuid = "22222222-2222-4222-8222-222222222222";
inline Engine::Guid G(const char* text) { return *Engine::Guid::Parse(text); }

// One saveable of a laid-out scene.
struct Placed {
    std::string path; // "Camp/Gate"; parents are made on the way
    std::string kind; // "gate" or "example"
    std::string id;   // the ID text
    bool active = true;
};

struct SaveFixture : ::testing::Test {
    TestSupport::TempFolder folder;
    Engine::ScopedLogCapture log;
    std::unique_ptr<Engine::World> world;
    std::map<int, std::vector<Placed>> layouts; // per build index
    bool managerInScenes = true;

    SaveFixture() { NewWorld(); }
    ~SaveFixture() override {
        world.reset();
        SaveManager::ResetProcessState();
    }

    // A fresh process: a new world, the statics as at process start.
    void NewWorld() {
        world.reset();
        SaveManager::ResetProcessState();
        world = std::make_unique<Engine::World>();
        App().SetDataFolder(folder.Path());
        auto& assets = world->System<Engine::AssetStore>();
        IdOf(assets.Create<TestCash>("Cash")) = kCashGuid;
        IdOf(assets.Create<TestTable>("Table")) = kTableGuid;
        Scenes().SetSceneBuilder([this](Engine::World& w, int index) { return Build(w, index); }, 3);
    }

    Engine::SceneBuild Build(Engine::World& w, int index) {
        const char* names[] = {"Camp", "Forest"};
        if (index == 2) return Engine::Failure{"the scene of build index 2 is damaged"}; // listed, but cannot be built
        if (index < 0 || index > 2) return Engine::Failure{"no scene has build index " + std::to_string(index)};
        Engine::Scene& scene = w.CreateScene(names[index], index);
        Engine::World::ConstructionScope construction(w);
        if (managerInScenes) {
            auto& systems = w.CreateGameObject("Systems", &scene);
            w.CreateGameObject("SaveManager", systems.GetTransform()).AddComponent<SaveManager>();
        }
        for (const Placed& placed : layouts[index]) {
            Engine::GameObject* parent = nullptr;
            std::string rest = placed.path;
            for (std::size_t slash; (slash = rest.find('/')) != std::string::npos; rest = rest.substr(slash + 1)) {
                std::string name = rest.substr(0, slash);
                Engine::Transform* found = parent ? parent->GetTransform().Find(name) : nullptr;
                if (!parent && scene.Find(name)) found = &scene.Find(name)->GetTransform();
                parent = found    ? &found->GetGameObject()
                         : parent ? &w.CreateGameObject(name, parent->GetTransform())
                                  : &w.CreateGameObject(name, &scene);
            }
            Engine::GameObject& object =
                parent ? w.CreateGameObject(rest, parent->GetTransform()) : w.CreateGameObject(rest, &scene);
            if (placed.kind == "gate") IdOf(object.AddComponent<TestGate>()) = placed.id;
            else IdOf(object.AddComponent<SaveableExample>()) = placed.id;
            object.SetActive(placed.active);
        }
        return &scene;
    }

    Engine::Application& App() { return world->System<Engine::Application>(); }
    Engine::SceneManager& Scenes() { return world->System<Engine::SceneManager>(); }
    TestCash& Cash() { return *world->System<Engine::AssetStore>().Find<TestCash>("Cash"); }
    TestTable& Table() { return *world->System<Engine::AssetStore>().Find<TestTable>("Table"); }
    SaveManager& Manager() { return *SaveManager::Instanse.Get(); }
    template <class T> T& In(std::string_view path) {
        Engine::GameObject* object = Scenes().GetActiveScene()->Find(path);
        if (!object) throw std::invalid_argument("no object " + std::string(path));
        return *object->GetComponent<T>();
    }

    // Application start, then the first scene, as the game's boot does.
    void Boot(int firstScene = 0, bool startHook = true) {
        if (startHook) App().AddStartHook(&SaveManager::OnGameStarted);
        App().Start();
        ASSERT_EQ(Scenes().LoadScene(firstScene), "");
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) world->Step(0.02f);
    }
    // Pause and resume once; with the game running, that saves twice.
    void PauseAndResume() {
        App().SetPaused(true);
        App().SetPaused(false);
    }

    std::string SaveFile() const { return folder.Read("save.data"); }
    bool HasSaveFile() const { return folder.Has("save.data"); }
    void WriteSaveFile(const std::string& bytes) const { folder.Write("save.data", bytes); }
    // The save system's log lines, without their common beginning.
    std::vector<std::string> SaveSystemLines() const {
        const std::string prefix = "############# SAVE SYSTEM: ";
        std::vector<std::string> lines;
        for (auto& line : log.Texts())
            if (line.rfind(prefix, 0) == 0) lines.push_back(line.substr(prefix.size()));
        return lines;
    }
    long TimesLogged(std::string_view text) const {
        std::vector<std::string> lines = log.Texts();
        return std::count(lines.begin(), lines.end(), "############# SAVE SYSTEM: " + std::string(text));
    }
    bool Logged(std::string_view text) const { return log.Contains("############# SAVE SYSTEM: " + std::string(text)); }
    bool LoggedErrorContaining(std::string_view text) {
        for (auto& line : log.Sink().Lines())
            if (line.level == Engine::LogLevel::Error && line.text.find(text) != std::string::npos) return true;
        return false;
    }
};

// The bytes of a save file built by hand: H, the header, the body.
inline std::string SaveBytes(const std::string& header, const std::string& body) {
    auto length = static_cast<std::uint32_t>(header.size());
    std::string bytes;
    for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>((length >> shift) & 0xff);
    return bytes + header + body;
}

inline std::string Entry(const char* guid, int position, int length) {
    return "{\"ID\":\"" + std::string(guid) + "\",\"position\":" + std::to_string(position) +
           ",\"length\":" + std::to_string(length) + "}";
}

} // namespace PersistenceTest
