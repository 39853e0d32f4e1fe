/*
 * Boots the game from its save file and writes it back later. Awake makes one manager live, then
 * starts anew, loads at once through Initialize, or leaves that to WaitForSceneLoading. Initialize
 * splits the file, matches its entries to live objects by GUID and lets each object load its own
 * slice of the body. In the other direction, OnApplicationPause has SerializeData gather one
 * record per registry entry. Both directions share keepAs_: a troubled load sets it, and the next
 * save moves the old file aside before writing.
 */
#include "game/persistence/SaveManager.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/base/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Application.hpp"
#include "engine/base/Files.hpp"
#include "engine/scene/RecordJson.hpp"
#include "engine/platform/SceneManager.hpp"
#include "engine/scene/AssetStore.hpp"

#include <filesystem>
#include <unordered_map>

namespace Game::SaveLoadSystem {

namespace {

const std::string kPrefix = "############# SAVE SYSTEM: ";

void Say(const std::string& text) { Engine::Log::Info(kPrefix + text); }
void Complain(const std::string& text) { Engine::Log::Error(kPrefix + text); }

using HeaderCodec = Engine::RecordCodec<SaveManager::Header>;

} // namespace

Engine::Ref<SaveManager> SaveManager::Instanse;
bool SaveManager::isGameStart = false;
bool SaveManager::isGameRunning = false;

// These names are the keys of the header entries in save.data, so renaming one changes the file
// format.
void SaveManager::Header::Describe(Engine::TypeBuilder<Header>& type) {
    type.Field("ID", &Header::ID).Field("position", &Header::position).Field("length", &Header::length);
}

void SaveManager::ResetProcessState() {
    Instanse.Reset();
    isGameStart = false;
    isGameRunning = false;
}

void SaveManager::OnGameStarted() {
    Say("START");
    isGameStart = true;
}

// ---------------------------------------------------------------- boot

void SaveManager::Awake() {
    // A second manager leaves before it touches Instanse or takes the boot decision. IsTheInstance
    // keeps it from acting in OnDestroy and OnApplicationPause.
    if (SaveManager* live = Instanse.Get(); live && live != this) {
        GetWorld().Destroy(GetGameObject());
        return;
    }
    Engine::World& world = GetWorld();
    // Detached first, so that the manager's survival does not hang on a parent that belongs to the
    // scene.
    if (GetGameObject().Parent()) world.Reparent(GetGameObject(), nullptr);
    world.DontDestroyOnLoad(GetGameObject());
    Instanse = this;
    Say("AWAKE");
    // Only OnGameStarted sets this flag. Without it the manager stays live and registers objects,
    // but neither loads nor jumps.
    if (!isGameStart) {
        Say("SOMETHING WRONG");
        return;
    }
    Say("GAME START");
    std::optional<std::int32_t> stored = StoredSceneIndex();
    if (!stored) {
        Say("NEW GAME");
        // isGameRunning is not set on this path, unlike in Initialize: the first pause or resume
        // only sets it, and the next one is the first to save.
        isGameStart = false;
        return;
    }
    // StoredSceneIndex also answers with the active index when the stored one cannot be followed,
    // so this branch covers that case too.
    if (*stored == world.System<Engine::SceneManager>().ActiveSceneBuildIndex()) {
        Say("LOAD SAVE FILE");
        isGameStart = false;
        Initialize();
        return;
    }
    Say("JUMP TO LAST SCENE");
    // isGameStart stays true until the routine has finished waiting, just before it calls
    // Initialize.
    StartRoutine(WaitForSceneLoading(*stored));
}

std::optional<std::int32_t> SaveManager::StoredSceneIndex() const {
    Engine::World& world = GetWorld();
    const Engine::SettingsStore& settings = world.System<Engine::Application>().Settings();
    const Engine::SceneManager& scenes = world.System<Engine::SceneManager>();
    std::optional<std::int32_t> stored = settings.GetInt("Scene");
    std::string unusable; // why the stored index cannot be followed
    // The active scene's index is accepted even if ListsBuildIndex does not know it, because no
    // jump is needed then.
    if (!stored)
        unusable = settings.LoadedDamagedFile() ? "THE SETTINGS COULD NOT BE READ" : "THE SETTINGS HOLD NO SCENE";
    else if (*stored != scenes.ActiveSceneBuildIndex() && !scenes.ListsBuildIndex(*stored))
        unusable = "THE SETTINGS HOLD SCENE " + std::to_string(*stored) + ", A BUILD INDEX NO SCENE HAS";
    if (unusable.empty()) return stored;
    // The settings were lost or damaged, not the progress: a new game would
    // overwrite the save file at the next pause, and a jump that cannot
    // happen would load it only after the scene's first frame.
    const bool saved = !path().empty() && Engine::Files::Exists(path());
    // With scene 0 active, an unlisted stored 7 gives 0 whether or not a save file exists. With
    // nothing stored, the answer is 0 only if the file exists, and otherwise a new game.
    if (!stored && !saved) return std::nullopt; // a first start
    Complain(unusable + (saved ? ": loading the save file " + path() + " into the current scene"
                               : ": staying in the current scene"));
    return scenes.ActiveSceneBuildIndex();
}

Engine::Routine SaveManager::WaitForSceneLoading(int index) {
    // The load replaces the active scene only once the stored scene is built,
    // so a scene that cannot be loaded leaves the game playable where it is.
    Engine::SceneOperation load = GetWorld().System<Engine::SceneManager>().LoadSceneAsync(index);
    // Activation is held back until Initialize has run, so the records are loaded before the new
    // scene is allowed to take over.
    load.SetAllowSceneActivation(false);
    // `load` lives in the coroutine frame, so the reference held by the lambda stays valid while
    // the routine is suspended.
    co_await Engine::Until{[&load] { return load.IsDone(); }};
    if (load.Failed())
        Complain("CANNOT JUMP TO SCENE " + std::to_string(index) + ": " + load.Error() +
                 "; loading the save file in the current scene");
    Say("LOAD SAVE FILE");
    // Reached after a failed scene load as well, so the boot decision ends and the save file is
    // still tried.
    isGameStart = false;
    Initialize();
    load.SetAllowSceneActivation(true);
}

void SaveManager::OnDestroy() {
    // The check keeps a departing second manager from clearing the reference to the live one.
    if (IsTheInstance()) Instanse.Reset();
}

// ---------------------------------------------------------------- saving

void SaveManager::OnApplicationPause(bool /*paused*/) {
    if (!IsTheInstance()) return; // a second manager, destroyed at the end of this frame
    if (isGameRunning) {
        Say("APP PAUSED. GAME RUNNING");
        // The index goes to the settings and the records to save.data, two separate writes.
        // StoredSceneIndex handles a start where only one of them is present.
        SaveSceneIndex();
        SerializeData();
    } else {
        Say("APP PAUSED. GAME NOT STARTED");
        isGameRunning = true;
    }
}

void SaveManager::SaveSceneIndex() {
    SaveManager* manager = Instanse.Get();
    if (!manager) return;
    Engine::World& world = manager->GetWorld();
    Engine::SettingsStore& settings = world.System<Engine::Application>().Settings();
    settings.SetInt("Scene", world.System<Engine::SceneManager>().ActiveSceneBuildIndex());
    world.System<Engine::Application>().FlushSettings();
    Say("CURRENT SCENE INDEX: " + std::to_string(settings.GetInt("Scene", 0)));
}

void SaveManager::AddDirtyObject(ISaveable& obj) {
    // The GUID is passed on only at the first registration; a later call for the same object does
    // not hand over a regenerated one.
    if (DirtyObjects.Contains(obj)) return;
    DirtyObjects.Add(obj, obj.GUID());
}

std::string SaveManager::path() const {
    const std::filesystem::path& folder = GetWorld().System<Engine::Application>().DataFolderPath();
    // An empty result means there is no data folder; LoadFile and SerializeData both test for it
    // before they touch a file.
    if (folder.empty()) return {};
    return folder.string() + "/save.data";
}

std::vector<std::uint8_t> SaveManager::EncodeSaveFile(const std::vector<Header>& headers, std::string_view body) {
    std::string header = HeaderCodec::WriteList(headers);
    auto length = static_cast<std::uint32_t>(header.size());
    std::vector<std::uint8_t> bytes;
    bytes.reserve(4 + header.size() + body.size());
    // Lowest byte first: a header of 300 bytes (0x12C) is stored as 2C 01 00 00. DeserializeData
    // rebuilds the number in the same order.
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<std::uint8_t>(length >> shift));
    bytes.insert(bytes.end(), header.begin(), header.end());
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

void SaveManager::SerializeData() {
    Say("PROCESSING SAVING");
    Say("Registered objects: " + std::to_string(DirtyObjects.Count()));
    std::string body;
    std::vector<Header> headers;
    headers.reserve(DirtyObjects.Count());
    for (const SaveRegistry::Entry& entry : DirtyObjects.Entries()) {
        // An entry without an object stands for a destroyed saveable, so its kept text is written
        // in place of a fresh record.
        std::string text = entry.object ? entry.object->SaveData() : entry.lastRecord;
        // The position is the body's size before this record is appended, so this must precede the
        // `+=`. Records of 20 and 35 characters get positions 0 and 20. Positions count from the
        // start of the body, so the header's own length does not shift them.
        headers.emplace_back(entry.guid, static_cast<std::int32_t>(body.size()),
                             static_cast<std::int32_t>(text.size()));
        body += text;
    }
    std::vector<std::uint8_t> bytes = EncodeSaveFile(headers, body);
    const std::string file = path();
    if (file.empty()) {
        Complain("NO DATA FOLDER: the save file is not written");
        return;
    }
    if (!GetWorld().System<Engine::Application>().CanWriteDataFolder()) return; // reported at start
    // This must come before the write, which replaces the file. After a success keepAs_ is empty
    // and later saves skip the step; after a refusal it stays set and the next save tries again.
    if (!keepAs_.empty() && !KeepFailedFile()) return;
    Engine::Files::WriteAllBytes(file, bytes);
}

bool SaveManager::KeepFailedFile() {
    const std::string file = path();
    Engine::Result<std::filesystem::path> kept = Engine::Files::MoveAside(file, keepAs_);
    // A move that fails because no file is there any more matches neither branch: nothing is left
    // to keep, and the save goes ahead.
    if (!kept && Engine::Files::Exists(file)) {
        Complain("cannot keep the " + keepAs_ + " " + file + ": " + kept.Error());
        // Losing a damaged file beats losing the game's progress; a file that
        // could not be read may hold all of it, so that one is never written over.
        if (keepAs_ == "unreadable") {
            Complain("NOT SAVED: the unreadable " + file + " is left as it is");
            return false;
        }
    } else if (kept) {
        Engine::Log::Warning(kPrefix + "the " + keepAs_ + " " + file + " is kept as " + kept->string());
    }
    keepAs_.clear();
    return true;
}

// ---------------------------------------------------------------- loading

std::vector<ISaveable*> SaveManager::SelectAllSaveables() const {
    std::vector<ISaveable*> found;
    // Assets come before scene components, and Initialize keeps the first object it meets for a
    // GUID. An asset therefore wins over a component with the same one.
    if (auto* assets = GetWorld().FindSystem<Engine::AssetStore>())
        for (auto& asset : assets->All())
            if (auto* saveable = dynamic_cast<ISaveable*>(asset.get())) found.push_back(saveable);
    if (Engine::Scene* scene = GetWorld().ActiveScene())
        for (auto& root : scene->Roots()) root->GetComponentsInChildren<ISaveable>(found, true);
    return found;
}

void SaveManager::KeepFileAsRead() {
    // The next save no longer holds what was skipped: the file that still
    // does goes aside first, with the damaged copies.
    keepAs_ = "damaged";
}

void SaveManager::ReportDamage(const std::string& what) {
    keepAs_ = "damaged";
    Complain("DAMAGED SAVE FILE " + path() + ": " + what + "; the game goes on with the state it has");
}

std::optional<std::vector<std::uint8_t>> SaveManager::LoadFile() {
    const std::string file = path();
    if (file.empty()) return std::nullopt;
    Engine::Files::ReadResult read = Engine::Files::ReadAllBytes(file, Engine::Files::kDefaultReadLimit);
    if (read) return std::move(read).Value();
    switch (read.Kind()) {
    // A missing file is no fault: nothing is logged and keepAs_ stays as it is, so the next save
    // has nothing to move aside.
    case Engine::Files::NotRead::Missing: break;
    case Engine::Files::NotRead::NotAFile:
        Complain("NO SAVE FILE: " + read.Error() + "; the game goes on with the state it has");
        break;
    case Engine::Files::NotRead::Failed:
        // Not damage: the bytes may be good and only this read failed.
        keepAs_ = "unreadable";
        Complain("UNREADABLE SAVE FILE: " + read.Error() +
                 "; the game goes on with the state it has, and the file is moved aside before the next save");
        break;
    }
    return std::nullopt;
}

std::pair<std::vector<SaveManager::Header>, std::string>
SaveManager::DeserializeData(const std::vector<std::uint8_t>& saveFile) {
    const std::size_t size = saveFile.size();
    // Guards the four byte reads below and keeps the unsigned `size - 4` from wrapping round.
    if (size < 4)
        throw SaveFileError("the file is " + std::to_string(size) + " bytes, too short to hold the header length");
    std::uint32_t raw = 0;
    for (int i = 0; i < 4; ++i) raw |= static_cast<std::uint32_t>(saveFile[static_cast<std::size_t>(i)]) << (8 * i);
    const auto headerLength = static_cast<std::int32_t>(raw); // two's complement, as C++20 defines it
    // Bytes FF FF FF FF read as -1 and stop here. Past this check the cast to std::size_t keeps
    // the value.
    if (headerLength < 0) throw SaveFileError("the header length " + std::to_string(headerLength) + " is negative");
    // A file of 100 bytes allows a header of at most 96, which leaves an empty body.
    if (static_cast<std::size_t>(headerLength) > size - 4)
        throw SaveFileError("the header length " + std::to_string(headerLength) +
                            " reaches past the end of the file (" + std::to_string(size) + " bytes)");
    const auto headerEnd = saveFile.begin() + 4 + headerLength;
    std::string body(headerEnd, saveFile.end());
    std::string header(saveFile.begin() + 4, headerEnd);
    try {
        return {HeaderCodec::ReadList(header), std::move(body)};
    } catch (const Engine::RecordJsonError& error) {
        throw SaveFileError(std::string("the header is not a JSON array of header entries: ") + error.what());
    }
}

void SaveManager::Initialize() {
    // Set before the file is read, so that a missing or damaged file still leaves the game saving
    // at the next pause.
    isGameRunning = true;
    std::optional<std::vector<std::uint8_t>> file = LoadFile();
    if (!file) return;
    std::vector<Header> headers;
    std::string body;
    try {
        std::tie(headers, body) = DeserializeData(*file);
    } catch (const SaveFileError& error) {
        ReportDamage(error.what());
        return;
    }

    std::unordered_map<Engine::Guid, ISaveable*> live;
    for (ISaveable* saveable : SelectAllSaveables()) {
        Engine::Guid guid = saveable->GUID();
        // An object without an identity can match no entry, and several of them would be reported
        // as sharing one GUID.
        if (guid.IsEmpty()) continue;
        // try_emplace leaves an existing entry alone, so `it` points at the first object found,
        // the one that receives the record.
        auto [it, added] = live.try_emplace(guid, saveable);
        if (!added)
            Complain("TWO OBJECTS HAVE THE GUID " + guid.ToString() + ": \"" + it->second->name() + "\" and \"" +
                     saveable->name() + "\"; its record is loaded into \"" + it->second->name() + "\" only");
    }

    std::unordered_map<Engine::Guid, std::size_t> firstEntry; // GUID -> the first entry that has it
    for (std::size_t i = 0; i < headers.size(); ++i) {
        const Header& entry = headers[i];
        if (auto [first, added] = firstEntry.try_emplace(entry.ID, i); !added) {
            // A damaged GUID that became another record's: loading both would
            // let the second overwrite the first, and lose the record that had it.
            Complain("entry " + std::to_string(i) + ": entry " + std::to_string(first->second) + " has the GUID " +
                     entry.ID.ToString() + " already; this record is skipped");
            KeepFileAsRead();
            continue;
        }
        auto it = live.find(entry.ID);
        if (it == live.end()) {
            // As the format says, but never silently: a damaged identity shows here.
            Engine::Log::Warning(kPrefix + "entry " + std::to_string(i) + ": no object has the GUID " +
                                 entry.ID.ToString() + "; its record is skipped");
            KeepFileAsRead();
            continue;
        }
        const std::string where =
            "entry " + std::to_string(i) + " (" + entry.ID.ToString() + ", \"" + it->second->name() + "\")";
        // Both numbers are known to be non-negative before the sum, which is made in 64 bits so
        // that two large values cannot wrap round and pass. With a body of 55 characters, position
        // 20 with length 35 fits exactly, and length 36 does not.
        bool inside =
            entry.position >= 0 && entry.length >= 0 &&
            static_cast<std::uint64_t>(entry.position) + static_cast<std::uint64_t>(entry.length) <= body.size();
        if (!inside) {
            ReportDamage(where + " at " + std::to_string(entry.position) + " with length " +
                         std::to_string(entry.length) + " reaches past the end of the body (" +
                         std::to_string(body.size()) + " characters); loading stops there");
            // Objects loaded from earlier entries keep their new state; this entry and the later
            // ones are not applied.
            return;
        }
        try {
            // The view points into `body`, which outlives the call. LoadData also registers the
            // object, so a loaded record goes into the next save even if nothing changes it.
            it->second->LoadData(std::string_view(body).substr(static_cast<std::size_t>(entry.position),
                                                               static_cast<std::size_t>(entry.length)));
        } catch (const Engine::RecordJsonError& error) {
            ReportDamage(where + " is not a valid record: " + error.what() + "; loading stops there");
            return;
        } catch (const InvalidRecordError& error) {
            // The file is sound; only this value is not: the object keeps its state and the next save mends it.
            Complain("REFUSED RECORD " + where + ": " + error.what() + "; the object keeps the state it has");
            // Unlike the two damage cases above, the loop goes on to the next entry.
            KeepFileAsRead();
        }
    }
}

} // namespace Game::SaveLoadSystem
