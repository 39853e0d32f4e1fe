// The autopilot on the shipped level when a plan gets nowhere: it gives the
// plan up for a while and does something else, as a player would, instead of
// looping on it for good.
#include "game/combat/PlayerDamage.hpp"
#include "tests/scenarios/LevelRun.hpp"
#include "tests/support/GameTypes.hpp"

#include <algorithm>
#include <string>
#include <vector>

namespace ScenarioTest {
namespace {

struct Decision {
    double at; // game time
    std::string text;
};

// The log lines of the autopilot: "autopilot 12.5 s: fight ...".
std::vector<Decision> Decisions(const LevelRun& run) {
    std::vector<Decision> decisions;
    for (const std::string& line : run.log.Texts()) {
        if (!line.starts_with("autopilot ")) continue;
        const std::size_t stamp = line.find(" s: ");
        if (stamp != std::string::npos)
            decisions.push_back({std::stod(line.substr(10, stamp - 10)), line.substr(stamp + 4)});
    }
    return decisions;
}

bool AboutTheFirstClearing(const Decision& decision) {
    return decision.text.starts_with("fight Forest/EnemyManager group 0") ||
           (decision.text.starts_with("fetch") && decision.text.ends_with("for Forest/EnemyManager group 0"));
}

TEST(Autopilot, AFightThatNeverLowersAHitPointIsGivenUpForAnotherPlan) {
    TestSupport::TempFolder folder;
    LevelRun run(folder, true);
    ASSERT_FALSE(run.session.Start().has_value());
    run.Seconds(0.5f);
    // The hero sees no enemy as a target: its shots never come, as when a
    // group's manager is no target source.
    auto* hero = run.At("Hero").GetComponent<PlayerDamage>();
    TestSupport::GameField<std::vector<Engine::Ref<Engine::GameObject>>>(*hero, "target").clear();
    run.Seconds(180);
    const std::vector<Decision> decisions = Decisions(run);
    const auto gaveUp = std::find_if(decisions.begin(), decisions.end(), [](const Decision& decision) {
        return decision.text == "give up on fight Forest/EnemyManager group 0 for now: it got nowhere";
    });
    ASSERT_NE(gaveUp, decisions.end()) << "it fights the first clearing for good";
    EXPECT_LT(gaveUp->at, 120) << "a minute and a half of fighting in vain at most, walks included";
    // For the next minute and more it does other things: not that fight, nor fetching for it.
    auto after = gaveUp + 1;
    int others = 0;
    for (; after != decisions.end() && after->at < gaveUp->at + 80; ++after) {
        EXPECT_FALSE(AboutTheFirstClearing(*after)) << "taken up again at " << after->at << " s: " << after->text;
        others += after->text.starts_with("the counter") ? 0 : 1;
    }
    EXPECT_GT(others, 0) << "it does nothing at all";
}

} // namespace
} // namespace ScenarioTest
