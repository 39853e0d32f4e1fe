#pragma once
// The save manager: one per process, kept across scene loads. At creation it
// takes the boot decision (new game, load the save file here, or first jump
// to the scene of the last save); during play it keeps the registry of
// saveables; at every pause or resume of the application it stores the
// active scene's build index under "Scene" in the settings store and writes
// "save.data" in the data folder.
//
// The platform's boot adds OnGameStarted as an application start hook
// (Engine::Application::AddStartHook) before the first scene loads.
//
// save.data: H (4 bytes, little-endian), the header text (H bytes, a JSON
// array of {"ID","position","length"}), then the records' JSON texts back to
// back. The file is replaced atomically. A damaged file, or one that a record
// was skipped or refused of, is moved aside as "save.data.damaged" (numbered
// when taken) before the next save replaces it;
// one that could not be read at all may be good, and is moved aside as
// "save.data.unreadable" so that no save ever writes over it.
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Routine.hpp"
#include "engine/base/Guid.hpp"
#include "engine/scene/TypeBuilder.hpp"
#include "game/persistence/SaveRegistry.hpp"
#include "game/persistence/ISaveable.hpp"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Game::SaveLoadSystem {

// A save file that cannot be read as one; the message says what and where.
class SaveFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SaveManager : public Engine::Behaviour {
public:
    // Where one record stands in the body text.
    struct Header {
        Engine::Guid ID;
        std::int32_t position = 0;
        std::int32_t length = 0;

        Header() = default;
        Header(const Engine::Guid& ID, std::int32_t position, std::int32_t length)
            : ID(ID), position(position), length(length) {}
        bool operator==(const Header&) const = default;
        static void Describe(Engine::TypeBuilder<Header>& type);
    };

    // The live manager, or none. Written only by the manager.
    static Engine::Ref<SaveManager> Instanse;
    // True from application start until the boot decision is taken.
    static bool isGameStart;
    // True once the game counts as running: from then on every pause or resume saves.
    static bool isGameRunning;
    // Back to the state at process start (no manager, both flags false), for tests.
    static void ResetProcessState();

    // Application start hook, before the first scene loads.
    static void OnGameStarted();
    static void SaveSceneIndex();

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    // Registers `obj` with the GUID it has now, unless it is registered already.
    void AddDirtyObject(ISaveable& obj);
    const SaveRegistry& Registry() const { return DirtyObjects; }

    Engine::Routine WaitForSceneLoading(int index);
    // The assets that are saveables, then the saveable components below the
    // active scene's roots, inactive ones included.
    std::vector<ISaveable*> SelectAllSaveables() const;
    void Initialize();
    std::string path() const;
    void SerializeData();
    // The whole save file, or nothing when there is none (or it cannot be read: logged).
    std::optional<std::vector<std::uint8_t>> LoadFile();
    // The header entries and the body text; throws SaveFileError for a damaged file.
    static std::pair<std::vector<Header>, std::string> DeserializeData(const std::vector<std::uint8_t>& saveFile);

    // The bytes SerializeData writes for these entries (header and body).
    static std::vector<std::uint8_t> EncodeSaveFile(const std::vector<Header>& headers, std::string_view body);

private:
    friend void detail::Retire(const ISaveable&, std::optional<std::string>);
    bool IsTheInstance() const { return Instanse.Get() == this; }
    // The "Scene" of the settings when it can be followed; the active scene's
    // index when it cannot but there is a save to load (missing, damaged or
    // unlisted: said); nothing for a new game.
    std::optional<std::int32_t> StoredSceneIndex() const;
    // Whether the file may be replaced now (it was moved aside, or may be lost).
    bool KeepFailedFile();
    void ReportDamage(const std::string& what);
    // A record of the file was skipped or refused: the file is kept before the next save.
    void KeepFileAsRead();

    SaveRegistry DirtyObjects;
    // The file at `path` failed to load: "damaged" or "unreadable", what it is
    // kept as before it is replaced; empty when it loaded.
    std::string keepAs_;
};

} // namespace Game::SaveLoadSystem
