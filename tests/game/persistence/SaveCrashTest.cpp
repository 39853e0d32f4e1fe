// Kills a process in the middle of saving, over and over, and checks that
// the save file left behind always loads whole: the old save or the new one.
#include "game/persistence/SaveManager.hpp"

#include "engine/base/Files.hpp"
#include "tests/game/persistence/PersistenceTestSupport.hpp"

#include <csignal>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

using namespace PersistenceTest;

namespace {

const char* const kBigGuid = "77777777-7777-4777-8777-777777777777";
constexpr std::size_t kBigSize = 50000;

// A record large enough that writing the file takes a while.
struct BigData {
    std::int32_t pattern = 0;
    std::vector<std::int32_t> values;
    static void Describe(Engine::TypeBuilder<BigData>& type) {
        type.Field("pattern", &BigData::pattern).Field("values", &BigData::values);
    }
};
class BigRecord : public Engine::Behaviour, public Saveable<BigRecord, BigData> {
public:
    void Fill(std::int32_t pattern) {
        _Data.pattern = pattern;
        _Data.values.assign(kBigSize, pattern);
        Registrate();
    }
    bool IsWhole(std::int32_t pattern) const {
        if (_Data.pattern != pattern || _Data.values.size() != kBigSize) return false;
        for (std::int32_t value : _Data.values)
            if (value != pattern) return false;
        return true;
    }
};

// The cash counts the saves; the big record is written at every save too.
struct CrashWorld {
    Engine::World world;
    TestCash* cash = nullptr;
    BigRecord* big = nullptr;
    explicit CrashWorld(const std::filesystem::path& folder) {
        world.System<Engine::Application>().SetDataFolder(folder);
        cash = &world.System<Engine::AssetStore>().Create<TestCash>("Cash");
        cash->RegenerateGUID(G(kCashGuid));
        world.CreateGameObject("SaveManager", &world.PersistentScene()).AddComponent<SaveManager>();
        world.CreateScene("Camp", 0);
        big = &world.CreateGameObject("Big").AddComponent<BigRecord>();
        big->RegenerateGUID(G(kBigGuid));
    }
};

// Saves again and again until killed; says when the first save is done. The
// big record is registered, then its scene unloaded: the registry keeps its
// last text, so every save spends its time writing rather than building text.
[[noreturn]] void SaveForever(const std::filesystem::path& folder, int ready) {
    try {
        Engine::Log::SetStandardErrorEnabled(false);
        SaveManager::ResetProcessState();
        CrashWorld crash(folder);
        crash.big->Fill(7);
        crash.world.UnloadScene(*crash.world.ActiveScene());
        for (std::int32_t generation = 1;; ++generation) {
            crash.cash->amount(generation);
            SaveManager::Instanse->SerializeData();
            if (generation == 1) {
                char byte = 1;
                if (::write(ready, &byte, 1) != 1) ::_exit(2);
            }
        }
    } catch (...) { ::_exit(3); }
}

} // namespace

TEST(SaveCrash, AProcessKilledWhileSavingAlwaysLeavesASaveFileThatLoads) {
    TestSupport::TempFolder folder;
    std::mt19937 random(5);
    int interruptedWrites = 0;
    for (int round = 0; round < 40; ++round) {
        int pipe[2];
        ASSERT_EQ(::pipe(pipe), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipe[0]);
            SaveForever(folder.Path(), pipe[1]);
        }
        ::close(pipe[1]);
        char byte = 0;
        ASSERT_EQ(::read(pipe[0], &byte, 1), 1) << "the child saved once";
        ::close(pipe[0]);
        ::usleep(std::uniform_int_distribution<unsigned>(0, 5000)(random));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "round " << round;
        if (std::filesystem::exists(Engine::Files::TemporaryPathFor(folder / "save.data"))) ++interruptedWrites;

        SaveManager::ResetProcessState();
        {
            Engine::ScopedLogCapture log;
            CrashWorld check(folder.Path());
            SaveManager::Instanse->Initialize();
            for (auto& line : log.Sink().Lines()) ASSERT_NE(line.level, Engine::LogLevel::Error) << line.text;
            ASSERT_TRUE(check.big->IsWhole(7)) << "round " << round;
            EXPECT_GE(check.cash->amount(), 1);
        }
        SaveManager::ResetProcessState();
    }
    // Writes take most of the child's time, so nearly every kill lands in one.
    EXPECT_GT(interruptedWrites, 0) << "no kill landed in the middle of a write";
}
