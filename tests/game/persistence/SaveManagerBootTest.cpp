/*
 * Follows SaveManager from the start hook to the first saves and checks which of its paths a start
 * takes: new game, load here, or jump to the stored scene and load there. The choice depends on
 * the stored "Scene" setting and on whether save.data exists, which the tests prepare before Boot.
 * From there the first frame delivers the start-up resume, and SetPaused sends the later
 * notifications that save. The path taken is read from the log, the two static flags and the
 * values of the cash and the gates. Since a new scene brings a manager of its own, the tests also
 * check that the first one stays in charge.
 */
#include "game/persistence/SaveManager.hpp"

#include "tests/game/persistence/PersistenceTestSupport.hpp"

#include <filesystem>
#include <optional>

using namespace PersistenceTest;

namespace {
const char* const kGateGuid = "33333333-3333-4333-8333-333333333333";
const char* const kForestGateGuid = "44444444-4444-4444-8444-444444444444";

// Gives each of the two scenes a gate with its own GUID, so a record shows by its effect which
// scene was active when the file was loaded.
struct BootFixture : SaveFixture {
    BootFixture() {
        layouts[0] = {{"Camp/Gate", "gate", kGateGuid}};
        layouts[1] = {{"Forest/Gate", "gate", kForestGateGuid}};
    }
    // A save made in an earlier run: the cash, and both gates open.
    void EarlierRun(int sceneIndex) {
        // The records are 14, 13 and 13 bytes long, which gives the positions 0, 14 and 27 below.
        std::string cash = R"({"amount":250})", gate = R"({"open":true})";
        WriteSaveFile(SaveBytes("[" + Entry(kCashGuid, 0, 14) + "," + Entry(kGateGuid, 14, 13) + "," +
                                    Entry(kForestGateGuid, 27, 13) + "]",
                                cash + gate + gate));
        App().Settings().SetInt("Scene", sceneIndex);
        // The setting has to reach settings.json first, because the next line reads the folder
        // again and would otherwise not find it.
        ASSERT_TRUE(App().Settings().Flush());
        App().SetDataFolder(folder.Path()); // read back, as at a start
    }
};
} // namespace

// With neither a stored scene nor a file, the first notification merely switches the game to
// running. That keeps a start from leaving a save behind before anything was played; the pause
// that follows is the first to write.
TEST_F(BootFixture, ANewGameWritesNothingAtTheFirstNotificationAndSavesAtTheNext) {
    Boot();
    EXPECT_EQ(SaveSystemLines(), (std::vector<std::string>{"START", "AWAKE", "GAME START", "NEW GAME"}));
    EXPECT_FALSE(SaveManager::isGameStart);
    EXPECT_FALSE(SaveManager::isGameRunning);
    EXPECT_EQ(Cash().amount(), 0) << "scene-data values";

    Frames(1); // the start-up resume
    EXPECT_TRUE(Logged("APP PAUSED. GAME NOT STARTED"));
    EXPECT_TRUE(SaveManager::isGameRunning);
    EXPECT_FALSE(HasSaveFile());
    EXPECT_FALSE(folder.Has("settings.json"));

    log.Sink().Clear();
    App().SetPaused(true);
    // The two objects are the cash, registered by the read above, and the camp's gate.
    EXPECT_EQ(SaveSystemLines(), (std::vector<std::string>{"APP PAUSED. GAME RUNNING", "CURRENT SCENE INDEX: 0",
                                                           "PROCESSING SAVING", "Registered objects: 2"}));
    EXPECT_TRUE(HasSaveFile());
    // A separate store reads the file from disk, which shows that the scene index was written out
    // and not just set in memory.
    Engine::SettingsStore settings(folder / "settings.json");
    settings.Load();
    EXPECT_EQ(settings.GetInt("Scene"), 0);
}

// Entries are numbered from 0, so entry 2 is the forest gate, the third record. It has no object
// in the camp and is skipped, while the other two load during the boot itself.
TEST_F(BootFixture, AStoredSceneEqualToTheActiveOneLoadsTheFileBeforeTheFirstFrame) {
    EarlierRun(0);
    Boot();
    EXPECT_EQ(SaveSystemLines(),
              (std::vector<std::string>{"START", "AWAKE", "GAME START", "LOAD SAVE FILE",
                                        "entry 2: no object has the GUID 44444444-4444-4444-8444-444444444444; "
                                        "its record is skipped"}));
    EXPECT_FALSE(SaveManager::isGameStart);
    EXPECT_TRUE(SaveManager::isGameRunning);
    EXPECT_EQ(Cash().amount(), 250);
    TestGate& gate = In<TestGate>("Camp/Gate");
    Frames(1);
    // The gate notes its state when it starts, so this tells a load before the first frame from
    // one that came just after it.
    EXPECT_EQ(gate.openAtStart, true) << "loaded before its first frame";

    log.Sink().Clear();
    App().SetPaused(true); // the first notification saves at once
    EXPECT_TRUE(Logged("APP PAUSED. GAME RUNNING"));
    EXPECT_TRUE(Logged("Registered objects: 2")) << "the cash and the camp gate; the forest gate was not loaded";
}

// The stored scene alone is enough to count as an earlier game. The load finds no file and changes
// nothing, but the game is running straight away, so the start-up resume already saves.
TEST_F(BootFixture, AStoredSceneWithoutAFileLoadsNothingAndTheFirstNotificationSaves) {
    App().Settings().SetInt("Scene", 0);
    Boot();
    EXPECT_TRUE(Logged("LOAD SAVE FILE"));
    EXPECT_TRUE(SaveManager::isGameRunning);
    Frames(1);
    EXPECT_TRUE(Logged("APP PAUSED. GAME RUNNING"));
    EXPECT_TRUE(HasSaveFile());
}

// The load has to wait for the jump, since the forest gate does not exist in the camp. Until then
// isGameStart stays set and isGameRunning stays false.
TEST_F(BootFixture, AnotherStoredSceneIsLoadedFirstAndTheFileLoadedThereBeforeItsObjectsWake) {
    EarlierRun(1);
    Boot(0);
    EXPECT_EQ(SaveSystemLines(), (std::vector<std::string>{"START", "AWAKE", "GAME START", "JUMP TO LAST SCENE"}));
    EXPECT_TRUE(SaveManager::isGameStart) << "kept until the routine loads";
    EXPECT_FALSE(SaveManager::isGameRunning);
    // Kept to show after the jump that the same manager is still in charge, although the forest
    // scene brings one too.
    SaveManager* first = &Manager();

    Frames(3);
    EXPECT_EQ(Scenes().ActiveSceneBuildIndex(), 1);
    EXPECT_TRUE(Logged("LOAD SAVE FILE"));
    EXPECT_FALSE(SaveManager::isGameStart);
    EXPECT_TRUE(SaveManager::isGameRunning);
    EXPECT_EQ(&Manager(), first) << "the forest's own manager was destroyed";
    EXPECT_EQ(world->FindComponents<SaveManager>(world->PersistentScene()).size(), 1u);
    EXPECT_EQ(world->FindComponents<SaveManager>(*Scenes().GetActiveScene()).size(), 0u);
    TestGate& gate = In<TestGate>("Forest/Gate");
    EXPECT_EQ(gate.openAtAwake, true) << "the record arrived before the object woke";
    EXPECT_EQ(gate.openAtStart, true);
    EXPECT_EQ(Cash().amount(), 250);
    // The forest's manager leaves before it logs its awakening, so the line stands once.
    EXPECT_EQ(TimesLogged("AWAKE"), 1);
}

// Here the jump is begun and fails when the scene is loaded. The manager then falls back to
// loading the file in the scene it is in, so the progress is not lost.
TEST_F(BootFixture, AJumpToASceneThatCannotLoadStaysAndLoadsTheFileHere) {
    EarlierRun(2);
    Boot(0);
    EXPECT_TRUE(Logged("JUMP TO LAST SCENE"));
    Frames(3);
    EXPECT_TRUE(LoggedErrorContaining("CANNOT JUMP TO SCENE 2: the scene of build index 2 is damaged"));
    EXPECT_TRUE(Logged("LOAD SAVE FILE"));
    EXPECT_EQ(Scenes().ActiveSceneBuildIndex(), 0);
    EXPECT_EQ(In<TestGate>("Camp/Gate").open(), true);
    EXPECT_EQ(Cash().amount(), 250);
    EXPECT_TRUE(SaveManager::isGameRunning);
    EXPECT_FALSE(SaveManager::isGameStart);

    App().SetPaused(true);
    EXPECT_TRUE(Logged("CURRENT SCENE INDEX: 0")) << "the next start comes back here";
}

// Unlike a listed scene that fails to load, an index outside the build list is refused before a
// jump begins. The file can therefore be loaded during Boot, ahead of the first frame. The indexes
// 7 and -1 cover both ends of the range.
TEST_F(BootFixture, AStoredSceneTheBuildListDoesNotListIsDamageAndTheFileLoadsHereBeforeTheFirstFrame) {
    for (int unlisted : {7, -1}) {
        SCOPED_TRACE(unlisted);
        NewWorld();
        EarlierRun(unlisted);
        log.Sink().Clear();
        Boot(0);
        EXPECT_FALSE(Logged("JUMP TO LAST SCENE"));
        EXPECT_TRUE(Logged("LOAD SAVE FILE"));
        EXPECT_TRUE(LoggedErrorContaining("THE SETTINGS HOLD SCENE " + std::to_string(unlisted)));
        EXPECT_EQ(Cash().amount(), 250);
        Frames(1);
        EXPECT_EQ(In<TestGate>("Camp/Gate").openAtStart, true) << "loaded before its first frame";
        App().SetPaused(true);
        EXPECT_TRUE(Logged("CURRENT SCENE INDEX: 0")) << "the next start comes back here";
    }
}

// The presence of save.data decides against a new game when the settings give no scene. The three
// cases are no settings file, one without "Scene" and one that does not parse.
TEST_F(BootFixture, ASaveFileWithoutAUsableSceneInTheSettingsIsLoadedHereAndNotOverwrittenByANewGame) {
    const std::string save = SaveBytes("[" + Entry(kCashGuid, 0, 14) + "," + Entry(kGateGuid, 14, 13) + "]",
                                       R"({"amount":250}{"open":true})");
    const std::optional<std::string> settingsFiles[] = {std::nullopt, R"({"AllGame": 3})", "{damaged"};
    for (const std::optional<std::string>& settings : settingsFiles) {
        SCOPED_TRACE(settings.value_or("no settings.json"));
        // Removed in each round so that the case without settings does not see a file left from an
        // earlier round.
        std::filesystem::remove(folder / "settings.json");
        if (settings) folder.Write("settings.json", *settings);
        WriteSaveFile(save);
        NewWorld();
        log.Sink().Clear();
        Boot(0);
        EXPECT_FALSE(Logged("NEW GAME"));
        EXPECT_TRUE(Logged("LOAD SAVE FILE"));
        EXPECT_EQ(Cash().amount(), 250);
        Frames(1); // the start-up resume: running at once, so it saves what was loaded
        EXPECT_TRUE(Logged("APP PAUSED. GAME RUNNING"));
        EXPECT_NE(SaveFile().find(R"({"amount":250})"), std::string::npos);
        EXPECT_NE(SaveFile().find(kGateGuid), std::string::npos);
    }
    EXPECT_FALSE(folder.Has("save.data.damaged")) << "a whole load keeps no copy";
}

// A skipped record would vanish with the next save, so the file is first kept under another name.
// The start-up resume, the pause and the resume each save here, and still just one copy may
// appear.
TEST_F(BootFixture, AFileWhoseLoadSkippedARecordIsKeptAsItWasReadBeforeTheNextSave) {
    EarlierRun(0); // its forest gate has no object in the camp
    const std::string before = SaveFile();
    Boot();
    Frames(1);
    App().SetPaused(true);
    EXPECT_EQ(folder.Read("save.data.damaged"), before);
    EXPECT_EQ(SaveFile().find(kForestGateGuid), std::string::npos);
    App().SetPaused(false);
    EXPECT_FALSE(folder.Has("save.data.damaged.2")) << "kept once, not at every save";
}

// The two records differ in value, true at position 14 and false at 27, so the gate's state tells
// which one was applied. The skipped one makes the file count as damaged, and its bytes are kept.
TEST_F(BootFixture, ASecondRecordUnderAGuidAlreadyLoadedIsSkippedAndTheFileKeptAsItWasRead) {
    // One flipped bit turned the forest gate's GUID into the camp gate's.
    const std::string before =
        SaveBytes("[" + Entry(kCashGuid, 0, 14) + "," + Entry(kGateGuid, 14, 13) + "," + Entry(kGateGuid, 27, 14) + "]",
                  R"({"amount":250}{"open":true}{"open":false})");
    WriteSaveFile(before);
    App().Settings().SetInt("Scene", 0);
    Boot();
    EXPECT_TRUE(LoggedErrorContaining("entry 2: entry 1 has the GUID " + std::string(kGateGuid) +
                                      " already; this record is skipped"));
    Frames(1);
    EXPECT_EQ(In<TestGate>("Camp/Gate").openAtStart, true) << "the first record stands";
    App().SetPaused(true);
    EXPECT_EQ(folder.Read("save.data.damaged"), before);
}

// Destruction takes effect at the end of a frame, so for a moment two managers exist. The pause
// falls into that gap and must still produce one save.
TEST_F(BootFixture, AManagerOfALaterSceneIsDestroyedAndTouchesNothing) {
    Boot(0);
    Frames(1);
    Cash().amount(5);
    SaveManager* first = &Manager();
    const std::size_t registered = Manager().Registry().Count();
    log.Sink().Clear();

    ASSERT_EQ(Scenes().LoadScene(1), "");
    App().SetPaused(true); // before the second one is gone at the end of the frame
    EXPECT_EQ(TimesLogged("PROCESSING SAVING"), 1);
    App().SetPaused(false); // a paused application runs no frames
    Frames(1);
    EXPECT_EQ(&Manager(), first);
    EXPECT_EQ(world->FindComponents<SaveManager>(*Scenes().GetActiveScene()).size(), 0u);
    EXPECT_FALSE(Logged("AWAKE"));
    EXPECT_TRUE(SaveManager::isGameRunning);
    EXPECT_FALSE(SaveManager::isGameStart);
    // At least as many as before, because the forest's gate may have registered in the meantime.
    EXPECT_GE(Manager().Registry().Count(), registered);
}

// Being moved to the persistent scene as a root is what lets the manager, and the registry it
// holds, outlive the scene it came from.
TEST_F(BootFixture, TheManagerBecomesARootThatSurvivesSceneLoads) {
    Boot(0);
    Engine::GameObject& object = Manager().GetGameObject();
    EXPECT_EQ(object.Parent(), nullptr);
    EXPECT_TRUE(object.GetScene().IsPersistent());
    ASSERT_EQ(Scenes().LoadScene(1), "");
    Frames(1);
    EXPECT_TRUE(SaveManager::Instanse);
    EXPECT_EQ(&Manager().GetGameObject(), &object);
}

// The hook is what sets isGameStart. Without it the manager takes none of the start paths and
// leaves the cash at 0 although the file holds 250, and the first notification then switches the
// game to running.
TEST_F(BootFixture, WithoutTheStartHookNothingIsLoadedButTheGameSavesAsUsual) {
    EarlierRun(0);
    Boot(0, /*startHook=*/false);
    EXPECT_EQ(SaveSystemLines(), (std::vector<std::string>{"AWAKE", "SOMETHING WRONG"}));
    EXPECT_EQ(Cash().amount(), 0);
    Frames(1);
    EXPECT_TRUE(Logged("APP PAUSED. GAME NOT STARTED"));
    App().SetPaused(true);
    EXPECT_TRUE(Logged("APP PAUSED. GAME RUNNING"));
}

// Pausing and resuming both notify the manager, and both save. With nothing changed in between,
// the second file must equal the first byte for byte.
TEST_F(BootFixture, APauseAndAResumeWhileRunningWriteTheSameFileTwiceSceneIndexFirst) {
    Boot(0);
    Frames(1);
    Cash().amount(250);
    log.Sink().Clear();
    App().SetPaused(true);
    std::string first = SaveFile();
    App().SetPaused(false);
    EXPECT_EQ(SaveFile(), first);
    std::vector<std::string> once = {"APP PAUSED. GAME RUNNING", "CURRENT SCENE INDEX: 0", "PROCESSING SAVING",
                                     "Registered objects: 2"};
    std::vector<std::string> twice = once;
    // Copies from the separate vector because inserting a vector's own range into itself is not
    // allowed.
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(SaveSystemLines(), twice);
}

// The flags are static and belong to the process, not to a world, so they can be checked without a
// boot. The hook sets isGameStart alone; ResetProcessState clears it so that one test's state does
// not reach the next.
TEST_F(BootFixture, TheStatesOfTheTwoFlagsFollowTheBoot) {
    EXPECT_FALSE(SaveManager::isGameStart);
    EXPECT_FALSE(SaveManager::isGameRunning);
    SaveManager::OnGameStarted();
    EXPECT_TRUE(SaveManager::isGameStart);
    EXPECT_FALSE(SaveManager::isGameRunning);
    SaveManager::ResetProcessState();
    EXPECT_FALSE(SaveManager::isGameStart);
    EXPECT_FALSE(SaveManager::Instanse);
}
