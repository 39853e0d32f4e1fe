// The soak: the autopilot plays the shipped level headless for an hour of game
// time (SOAK_GAME_MINUTES, default 60; scripts/soak runs it longer) at a long
// fixed frame, paused and resumed every five minutes, quit and started again
// on the same data folder half-way. Then the books must balance: the cash the
// game holds equals every coin the log says was paid in minus every price it
// says was spent; every pool holds the objects it was filled with; each start
// loads what the last quit saved, whole. And the level plays: chests of every
// group of every area reach the drop zone.
#include "tests/app/GameProcess.hpp"
#include "tests/support/TempFolder.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double kFrame = 0.1;      // long frames keep the wall time short
constexpr double kPauseEvery = 300; // seconds of the session's clock
constexpr double kPauseLength = 2;

double GameMinutes() {
    const char* minutes = std::getenv("SOAK_GAME_MINUTES");
    return minutes ? std::max(1.0, std::atof(minutes)) : 60;
}

nlohmann::json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in);
}

// A timeline that pauses and resumes every few minutes, and how long the session runs for `gameSeconds`.
double WritePauses(const std::filesystem::path& file, double gameSeconds) {
    std::ofstream out(file);
    double paused = 0;
    for (double t = kPauseEvery; t < gameSeconds + paused; t += kPauseEvery + kPauseLength) {
        out << "{\"t\":" << t << ",\"type\":\"pause\"}\n";
        out << "{\"t\":" << t + kPauseLength << ",\"type\":\"resume\"}\n";
        paused += kPauseLength;
    }
    return gameSeconds + paused;
}

// Whether a dumped component or asset is one the save file keeps: it has an ID.
bool Saved(const nlohmann::json& fields) {
    return fields.contains("_Data") && fields.contains("ID") && fields["ID"].is_string() &&
           !fields["ID"].get<std::string>().empty();
}

// Every saved record of a dump (components' and assets' "_Data"), by its ID.
std::map<std::string, nlohmann::json> SavedRecords(const nlohmann::json& dump) {
    std::map<std::string, nlohmann::json> records;
    for (const auto& scene : dump["scenes"])
        for (const auto& object : scene["objects"])
            for (const auto& component : object["components"])
                if (Saved(component["fields"]))
                    records[component["fields"]["ID"].get<std::string>()] = component["fields"]["_Data"];
    for (const auto& asset : dump["assets"])
        if (Saved(asset["fields"])) records[asset["fields"]["ID"].get<std::string>()] = asset["fields"]["_Data"];
    return records;
}

// How many objects carry each pooled kind: items, coins, clouds, enemies, mercenaries.
std::map<std::string, int> PooledObjects(const nlohmann::json& dump) {
    static const std::vector<std::string> kinds = {"ItemsMove", "CoinFlight", "ParticleEffect", "EnemyHealth",
                                                   "MercenaryScript"};
    std::map<std::string, int> counts;
    for (const auto& scene : dump["scenes"])
        for (const auto& object : scene["objects"])
            for (const auto& component : object["components"])
                for (const std::string& kind : kinds)
                    if (component["type"] == kind) ++counts[kind];
    return counts;
}

int CashHeld(const nlohmann::json& dump) {
    for (const auto& asset : dump["assets"])
        if (asset["type"] == "Cash") return asset["fields"]["_Data"]["amount"].get<int>();
    return -1;
}

struct Books {
    long long paidIn = 0;
    long long spent = 0;
    int payments = 0;
    std::map<std::string, int> chestsHome; // by the chest's place in the level
};

// The chest of every group of the level, as the dump's enemy managers list them.
std::vector<std::string> GroupChests(const nlohmann::json& dump) {
    std::vector<std::string> chests;
    for (const auto& scene : dump["scenes"])
        for (const auto& object : scene["objects"])
            for (const auto& component : object["components"])
                if (component["type"] == "EnemyManager")
                    for (const auto& group : component["fields"]["enemies"])
                        if (group["chest"].is_string()) chests.push_back(group["chest"].get<std::string>());
    return chests;
}

void Count(const std::string& log, Books& books) {
    static const std::regex line(R"(cash: ([+-])(\d+) )");
    for (std::sregex_iterator it(log.begin(), log.end(), line), end; it != end; ++it) {
        const long long coins = std::stoll((*it)[2]);
        if ((*it)[1] == "+") {
            books.paidIn += coins;
            ++books.payments;
        } else {
            books.spent += coins;
        }
    }
    static const std::regex chest(R"(cash: \+\d+ from a chest \(([^)]+)\))");
    for (std::sregex_iterator it(log.begin(), log.end(), chest), end; it != end; ++it) ++books.chestsHome[(*it)[1]];
}

void ExpectCleanRun(const TestSupport::GameRun& run, const std::string& what) {
    EXPECT_EQ(run.exitStatus, 0) << what << ":\n" << run.errorOutput.substr(0, 4000);
    EXPECT_FALSE(run.timedOut) << what;
    for (const char* report : {"Sanitizer", "runtime error:", "LeakSanitizer"})
        EXPECT_EQ(run.errorOutput.find(report), std::string::npos) << what << " has a sanitizer report";
    for (const char* damage : {"damaged", "could not be read", "progress will not be saved"})
        EXPECT_EQ(run.errorOutput.find(damage), std::string::npos) << what << " says: " << damage;
}

struct Soak {
    TestSupport::TempFolder folder;
    std::vector<std::string> Common(const std::string& dump) const {
        // --verbose: the books are kept from the cash lines, which the console shows only then.
        return {"--headless",   "--verbose",
                "--seed",       "1",
                "--data-dir",   folder.Path().string(),
                "--frame-time", std::to_string(kFrame),
                "--dump",       (folder.Path() / dump).string()};
    }
    // The autopilot for `gameSeconds` with its pauses.
    TestSupport::GameRun Play(double gameSeconds, const std::string& dump) {
        const auto timeline = folder.Path() / (dump + ".pauses");
        const double seconds = WritePauses(timeline, gameSeconds);
        auto arguments = Common(dump);
        arguments.insert(arguments.end(),
                         {"--autopilot", "--seconds", std::to_string(seconds), "--input", timeline.string()});
        TestSupport::RunningGame game(arguments);
        return game.Wait(3 * 3600 + gameSeconds);
    }
    // A start that only loads the save and quits after one frame.
    TestSupport::GameRun Look(const std::string& dump) {
        auto arguments = Common(dump);
        arguments.insert(arguments.end(), {"--seconds", std::to_string(kFrame)});
        return TestSupport::RunGame(arguments);
    }
};

} // namespace

TEST(Soak, AnHourOfTheAutopilotKeepsTheBooksThePoolsAndTheSaveWhole) {
    const double half = GameMinutes() * 60 / 2;
    // The pools as the level fills them, in a folder of its own.
    Soak fresh;
    ExpectCleanRun(fresh.Look("start.json"), "the first start");
    const auto filled = PooledObjects(ReadJson(fresh.folder.Path() / "start.json"));

    Soak soak;
    Books books;
    const TestSupport::GameRun first = soak.Play(half, "first.json");
    ExpectCleanRun(first, "the first half");
    Count(first.errorOutput, books);
    const nlohmann::json afterFirst = ReadJson(soak.folder.Path() / "first.json");

    const TestSupport::GameRun restart = soak.Look("restart.json");
    ExpectCleanRun(restart, "the restart");
    const nlohmann::json restarted = ReadJson(soak.folder.Path() / "restart.json");
    EXPECT_EQ(SavedRecords(restarted), SavedRecords(afterFirst)) << "the restart loads what the quit saved";

    const TestSupport::GameRun second = soak.Play(half, "second.json");
    ExpectCleanRun(second, "the second half");
    Count(second.errorOutput, books);
    const nlohmann::json afterSecond = ReadJson(soak.folder.Path() / "second.json");

    const TestSupport::GameRun last = soak.Look("last.json");
    ExpectCleanRun(last, "the start after the soak");
    const nlohmann::json loaded = ReadJson(soak.folder.Path() / "last.json");
    EXPECT_EQ(SavedRecords(loaded), SavedRecords(afterSecond)) << "the save file loads whole";

    EXPECT_GT(books.payments, GameMinutes() / 6) << "the autopilot brought coins home every few minutes";
    EXPECT_GT(books.spent, 0) << "the autopilot bought something";
    EXPECT_EQ(CashHeld(loaded), books.paidIn - books.spent) << "paid in " << books.paidIn << ", spent " << books.spent;
    EXPECT_EQ(PooledObjects(afterSecond), filled) << "every pool holds the objects it was filled with";
    EXPECT_EQ(PooledObjects(loaded), filled);
    EXPECT_EQ(filled.size(), 5u) << "the level fills a pool of each kind";

    const std::vector<std::string> chests = GroupChests(loaded);
    EXPECT_GE(chests.size(), 4u) << "the forest's two groups, the ravine's and the highlands'";
    for (const std::string& chest : chests)
        EXPECT_GT(books.chestsHome[chest], 0) << "no chest of " << chest << " reached the drop zone in the hour";
}
