/*
 * Drives one enemy through hits, death, disabling and enabling again, and checks its label,
 * collider, triggers, events and clouds at each stage. The fixture's Build must come first in each
 * test: it makes the clouds and the enemy, hooks counters to the events and steps one frame. Timed
 * behaviour, such as the end of a death or the lapse of a claim, is measured in the world's game
 * time by stepping frames. Enabling the object is the enemy's respawn, so tests switch it off and
 * on to begin a new life. The last test runs an enemy with no cloud manager at all.
 */
#include "game/combat/EnemyHealth.hpp"

#include "../enemies/EnemyTestSupport.hpp"

#include "engine/base/Log.hpp"
#include "tests/support/TempFolder.hpp"

#include <gtest/gtest.h>

#include <algorithm>

using namespace EnemyTest;
using Items::TypeItems;

namespace {

struct EnemyHealthFixture : ::testing::Test, EnemyWorld {
    CloudManager* clouds = nullptr;
    Enemy::EnemyHealth* enemy = nullptr;
    int respawns = 0;
    int deaths = 0;

    // The listeners are added after MakeEnemy has made the enemy, so its first enabling is not
    // counted in `respawns`. A second call in the same test replaces both pointers but leaves the
    // counters and the earlier objects as they are.
    void Build(int hitPoints = 3) {
        clouds = &MakeClouds(4, 0.5f);
        enemy = &MakeEnemy(hitPoints);
        Field<Engine::Event<>>(*enemy, "RespawnEvent").AddListener([this] { ++respawns; });
        Field<Engine::Event<>>(*enemy, "DieEvent").AddListener([this] { ++deaths; });
        world.Step(kStep); // the first frame: the clouds' pools fill
    }
    bool Up() const { return enemy->GetGameObject().ActiveSelf(); }
    // Whether the trigger was set since the last look (and forgets it).
    bool TookTrigger(const char* name) {
        // Looking also clears the trigger, so a second call without a new hit gives false.
        bool set = AnimatorOf(*enemy).IsTriggerSet(name);
        AnimatorOf(*enemy).ResetTrigger(name);
        return set;
    }
    // Steps until the enemy is switched off; the seconds that took (-1: not within `limit`).
    double SecondsUntilDisabled(double limit) {
        // The time runs from this call and not from the hit, so time stepped in between must be
        // subtracted from the expected value. An enemy that is already off gives 0.
        double begin = world.GetTime().Now();
        while (Up() && world.GetTime().Now() - begin < limit) world.Step(kStep);
        return Up() ? -1 : world.GetTime().Now() - begin;
    }
};

} // namespace

TEST_F(EnemyHealthFixture, ThreeHitsOfOneCountDownTheLabelAndTheThirdStartsADeathThatEndsOnePointSixSecondsLater) {
    Build(3);
    EXPECT_TRUE(enemy->alive);
    EXPECT_EQ(LabelOf(*enemy).GetText(), "3");
    for (const char* expected : {"2", "1"}) {
        enemy->TakeDamage(1);
        EXPECT_EQ(LabelOf(*enemy).GetText(), expected);
        EXPECT_TRUE(TookTrigger("hit"));
        EXPECT_TRUE(enemy->alive);
    }
    // The third hit takes the last point, 1 to 0, and sets the die trigger in place of the hit
    // trigger.
    enemy->TakeDamage(1);
    EXPECT_EQ(LabelOf(*enemy).GetText(), "0");
    EXPECT_FALSE(TookTrigger("hit"));
    EXPECT_TRUE(TookTrigger("die"));
    EXPECT_FALSE(enemy->alive);
    EXPECT_FALSE(ColliderOf(*enemy).IsEnabled());
    EXPECT_FALSE(LabelOf(*enemy).IsEnabled());
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(PlayingClouds(*clouds, "Small"), 0); // the respawn came before the pools filled; the death puff waits

    // No frame was stepped since the killing hit, so this is the whole length of the death. The
    // tolerance leaves room for the waits ending on whole frames.
    double took = SecondsUntilDisabled(3);
    EXPECT_NEAR(took, 1.6, 0.03);
    EXPECT_EQ(PlayingClouds(*clouds, "Small"), 1); // played 0.1 s before the disabling
    EXPECT_EQ(PlayingClouds(*clouds, "Big"), 0);
}

TEST_F(EnemyHealthFixture, DamageOfAnySizeSetsHitPointsLabelTriggerAndDeathAsTheRulesSay) {
    struct Case {
        const char* name;
        int damage;
        const char* label;
        bool hit;
        bool dies;
    };
    // With 3 hit points, damage of 5 leaves -2 and 3 leaves 0, and both kill. Damage of 0 leaves 3
    // and -2 gives 5, so healing is not capped at the starting value, and both still count as
    // hits.
    for (const Case& c : {Case{"overkill", 5, "-2", false, true}, Case{"exact", 3, "0", false, true},
                          Case{"zero", 0, "3", true, false}, Case{"negative heals", -2, "5", true, false}}) {
        SCOPED_TRACE(c.name);
        Build(3);
        enemy->chooseTarget = true;
        enemy->TakeDamage(c.damage);
        EXPECT_EQ(LabelOf(*enemy).GetText(), c.label);
        EXPECT_EQ(TookTrigger("hit"), c.hit);
        EXPECT_EQ(TookTrigger("die"), c.dies);
        EXPECT_EQ(enemy->alive, !c.dies);
        EXPECT_FALSE(enemy->chooseTarget); // any hit releases a claim
        EXPECT_EQ(ColliderOf(*enemy).IsEnabled(), !c.dies);
        EXPECT_EQ(deaths, c.dies ? 1 : 0);
        // A dying enemy gives about 1.6 here. A living one outlasts the 2 s limit and gives -1, so
        // the sign alone tells the two apart.
        EXPECT_EQ(SecondsUntilDisabled(2) > 0, c.dies);
        // The cases share one world and one set of counters. This case's enemy is switched off and
        // `deaths` is zeroed so that neither carries over into the next case.
        enemy->GetGameObject().SetActive(false);
        deaths = 0;
    }
}

TEST_F(EnemyHealthFixture, DamageWhileDyingRunsASecondDeathWithItsOwnEventCloudAndDisabling) {
    Build(1);
    enemy->TakeDamage(1);
    EXPECT_TRUE(TookTrigger("die"));
    StepSeconds(world, 0.5f);
    enemy->TakeDamage(1); // a projectile already in flight
    EXPECT_EQ(LabelOf(*enemy).GetText(), "-1");
    EXPECT_FALSE(TookTrigger("hit"));
    EXPECT_TRUE(TookTrigger("die"));
    EXPECT_FALSE(enemy->alive);
    EXPECT_FALSE(ColliderOf(*enemy).IsEnabled());
    EXPECT_EQ(deaths, 2);
    // The first death ends it 1.6 s after the first hit; the second one, on a
    // disabled object, ends with it.
    EXPECT_NEAR(SecondsUntilDisabled(3), 1.1, 0.03);
    // The first puff comes 1.5 s after the first hit. The second would come at 0.5 + 1.5 = 2.0 s,
    // after the object was disabled at 1.6 s, so only one plays.
    EXPECT_EQ(PlayingClouds(*clouds, "Small"), 1);
}

TEST_F(EnemyHealthFixture, DamageToADisabledEnemyChangesItsNumbersButStartsNothingAndTheNextEnablingResetsThem) {
    Build(2);
    enemy->GetGameObject().SetActive(false);
    // The numbers still change, 2 - 5 = -3, and `alive` turns false, but the die event stays
    // silent.
    enemy->TakeDamage(5);
    EXPECT_EQ(enemy->HitPoints(), -3);
    EXPECT_FALSE(enemy->alive);
    StepSeconds(world, 2);
    EXPECT_EQ(deaths, 0); // no Dive on a disabled object

    // It is set before the enabling so that the check below shows the reset leaves it alone.
    enemy->NotAvailable = true;
    enemy->GetGameObject().SetActive(true);
    EXPECT_EQ(enemy->HitPoints(), 2);
    EXPECT_EQ(LabelOf(*enemy).GetText(), "2");
    EXPECT_TRUE(LabelOf(*enemy).IsEnabled());
    EXPECT_TRUE(ColliderOf(*enemy).IsEnabled());
    EXPECT_TRUE(enemy->alive);
    EXPECT_FALSE(enemy->chooseTarget);
    EXPECT_TRUE(enemy->NotAvailable); // only the enemy manager clears it
    EXPECT_EQ(respawns, 1);           // counted from after the first enabling
}

TEST_F(EnemyHealthFixture, ARespawnAfterDeathIsAtFullHealthWithACloudOfItsSize) {
    Build(2);
    SetField(*enemy, "BigDieParticle", true);
    enemy->TakeDamage(2);
    // A result of -1 means the enemy was never disabled, and the respawn below would then test
    // nothing.
    ASSERT_GT(SecondsUntilDisabled(3), 0);
    EXPECT_EQ(PlayingClouds(*clouds, "Big"), 1);
    // Once the death's puff is over, the one big cloud counted after the enabling must be the
    // respawn's own.
    StepSeconds(world, 1); // the death puff ends
    enemy->GetGameObject().SetActive(true);
    EXPECT_EQ(enemy->HitPoints(), 2);
    EXPECT_TRUE(enemy->alive);
    EXPECT_TRUE(ColliderOf(*enemy).IsEnabled());
    EXPECT_EQ(PlayingClouds(*clouds, "Big"), 1);
    EXPECT_EQ(respawns, 1); // counted from after the first enabling
}

TEST_F(EnemyHealthFixture, AClaimNeverReleasedByAHitLapsesBetweenThirtyAndThirtyOneSecondsLaterWithOneLine) {
    Build(3);
    Engine::ScopedLogCapture log;
    enemy->chooseTarget = true;
    double claimed = world.GetTime().Now();
    while (enemy->chooseTarget && world.GetTime().Now() - claimed < 40) world.Step(kStep);
    double lapsed = world.GetTime().Now() - claimed;
    // The claim is noticed by a check that runs about once a second, and the 30 s count from that
    // check. The lapse therefore falls up to a second later than 30 s after the claim.
    EXPECT_GE(lapsed, 30);
    EXPECT_LE(lapsed, 31);
    // Stepping on shows that the lapse is logged once and not again at later checks.
    StepSeconds(world, 5);
    auto lines = log.Texts();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "ChooseOff"), 1);
}

TEST_F(EnemyHealthFixture, ClaimsLapsingHourAfterHourFillTheGameLogWithFoldedLinesOnly) {
    Build(3);
    TestSupport::TempFolder folder;
    auto gameLog = std::make_shared<Engine::FileSink>((folder / "game.log").string());
    Engine::ScopedLogCapture quiet;
    Engine::Log::AddSink(gameLog);
    // Each round's 32 s is longer than the 31 s a lapse can take, so eight rounds give eight
    // lapses. Repeats are written only at counts 2, 4 and 8, which makes four lines with the
    // first.
    for (int claim = 0; claim < 8; ++claim) {
        enemy->chooseTarget = true;
        StepSeconds(world, 32);
        ASSERT_FALSE(enemy->chooseTarget);
    }
    Engine::Log::RemoveSink(gameLog);
    std::string log = folder.Read("game.log");
    EXPECT_EQ(log, "ChooseOff\nChooseOff (2 times so far)\nChooseOff (4 times so far)\nChooseOff (8 times so far)\n");
}

TEST_F(EnemyHealthFixture, AClaimSeenAtACheckLapsesThirtySecondsLaterEvenIfItWasReleasedAndMadeAgain) {
    Build(3);
    Engine::ScopedLogCapture log;
    enemy->chooseTarget = true;
    StepSeconds(world, 1.1f); // the check has seen it
    double seen = world.GetTime().Now();
    // Zero damage releases the claim but leaves the hit points at 3, so the enemy lives on.
    enemy->TakeDamage(0);
    StepSeconds(world, 10);
    enemy->chooseTarget = true; // a new claim, within the first one's 30 s
    while (enemy->chooseTarget && world.GetTime().Now() - seen < 40) world.Step(kStep);
    // The wait begun for the first claim keeps running after the release. The new claim, made
    // about 10 s into it, is therefore dropped after less than 20 s of its own.
    EXPECT_LT(world.GetTime().Now() - seen, 30);
}

TEST_F(EnemyHealthFixture, ARandomKindWithOneEntryIsThatEntrysKindAndIconAtEveryEnabling) {
    Build(3);
    auto& icon = world.CreateGameObject("Icon", enemy->GetTransform()).AddComponent<Engine::Image>();
    SetField(*enemy, "randomDamage", true);
    SetField(*enemy, "damageType", std::vector<Enemy::DamageAndSprite>{{TypeItems::StarSmall, "StarIcon"}});
    SetField(*enemy, "icon", Engine::Ref<Engine::Image>(icon));
    for (int life = 0; life < 3; ++life) {
        enemy->GetGameObject().SetActive(false);
        // The kind is overwritten while the enemy is off, so finding StarSmall afterwards proves
        // that this enabling set it.
        enemy->typeItems = TypeItems::Arrow;
        enemy->GetGameObject().SetActive(true);
        EXPECT_EQ(enemy->typeItems, TypeItems::StarSmall);
        EXPECT_EQ(icon.Sprite(), "StarIcon");
    }
}

TEST_F(EnemyHealthFixture, ARandomKindIsDrawnFromEveryEntryAndAnEmptyListKeepsTheKind) {
    Build(3);
    SetField(*enemy, "randomDamage", true);
    SetField(*enemy, "damageType",
             std::vector<Enemy::DamageAndSprite>{{TypeItems::Sword, "Sword"}, {TypeItems::StarSmall, "Star"}});
    bool seen[5] = {};
    // If both entries are equally likely, 40 draws miss one of them with a chance of 2 in 2^40, so
    // the test is stable without a fixed seed.
    for (int life = 0; life < 40; ++life) {
        enemy->GetGameObject().SetActive(false);
        enemy->GetGameObject().SetActive(true);
        seen[static_cast<int>(enemy->typeItems)] = true;
    }
    // The array is indexed by the kind's enum value: 1 and 3 are the two listed kinds, and the
    // rest must not turn up.
    EXPECT_TRUE(seen[1] && seen[3]);
    EXPECT_FALSE(seen[0] || seen[2] || seen[4]);

    // A list emptied by a data mistake must not be read past its end.
    SetField(*enemy, "damageType", std::vector<Enemy::DamageAndSprite>{});
    enemy->GetGameObject().SetActive(false);
    TypeItems before = enemy->typeItems;
    enemy->GetGameObject().SetActive(true);
    EXPECT_EQ(enemy->typeItems, before);
    EXPECT_TRUE(enemy->alive);
}

TEST(EnemyHealthWithoutClouds, LivesAndDiesWithoutACloudManager) {
    EnemyWorld rig;
    // The pointer is static and shared by the whole process, so it is cleared here instead of
    // relying on what ran earlier.
    CloudManager::instance = nullptr;
    Enemy::EnemyHealth& enemy = rig.MakeEnemy(1);
    rig.world.Step(kStep);
    enemy.TakeDamage(1);
    // 1.7 s is just past the 1.6 s a death takes, so the disabling must not depend on a cloud
    // being played.
    StepSeconds(rig.world, 1.7f);
    EXPECT_FALSE(enemy.GetGameObject().ActiveSelf());
}
