/*
 * Exercises an item station from both ends: the countdown and batch timing the hero triggers, and
 * the single item a mercenary gets on entry. The fixture builds a world with a tagged hero, an
 * inventory, a progress ring and a pool of arrows, and MakeGenerator wires a station to them.
 * Tests call OnTriggerEnter and OnTriggerExit directly, step time with Frames, then read the
 * ThrowEvent times in throws, the ring's fill and the inventory. The pool has to exist before
 * MakeGenerator runs, because the station takes whichever pool the fixture points to at that
 * moment.
 */
#include "game/items/Generator.hpp"

#include "ItemTestSupport.hpp"

#include "game/items/Inventory.hpp"
#include "game/items/PoolItems.hpp"
#include "game/mercenaries/MercenaryScript.hpp"

#include "engine/base/Log.hpp"

#include <gtest/gtest.h>

using Items::Generator;
using Items::TypeItems;
using namespace ItemTest;

namespace {

// Frames and physics steps of 1/32 s, so that the countdown sums exactly.
constexpr float kFrame = 1.0f / 32;

struct GeneratorFixture : ::testing::Test {
    Engine::World world;
    Items::WeaponData table;
    Engine::GameObject* hero = nullptr;
    Items::Inventory* inventory = nullptr;
    Items::PoolItems* pool = nullptr;
    Engine::Image* ring = nullptr;
    std::vector<double> throws;

    GeneratorFixture() {
        world.CreateScene("Level");
        world.GetTime().SetFixedDeltaTime(kFrame);
        FillWeapons(table);
        hero = &world.CreateGameObject("Hero");
        hero->SetTag("Player");
        hero->GetTransform().SetPosition({0, 0, 2});
        inventory = &hero->AddComponent<Items::Inventory>();
        ring = &world.CreateGameObject("Ring").AddComponent<Engine::Image>();
        ring->SetFillAmount(0); // an empty ring, as the station is laid out
        MakePool(TypeItems::Arrow, 8);
        world.Step(kFrame); // entries come in a frame, with its frame time
    }

    // Points pool at the newest holder, so a test that wants another stock calls this again before
    // MakeGenerator; the earlier holder stays in the world, unused by the station. Items start
    // inactive, which is how a test can tell a lent item from a waiting one.
    void MakePool(TypeItems kind, int count) {
        Engine::GameObject& holder = world.CreateGameObject("Pools");
        std::vector<Engine::Ref<Items::ArrowScript>> items;
        for (int i = 0; i < count; ++i) {
            Items::ArrowScript& item = MakeItem(world, table, kind, &holder.GetTransform());
            item.GetGameObject().SetActive(false);
            items.emplace_back(item);
        }
        Items::ItemsPoolData data;
        data.type = kind;
        data.listItems = std::move(items);
        Engine::World::ConstructionScope scope(world);
        pool = &holder.AddComponent<Items::PoolItems>();
        SetField(*pool, "itemsPools", std::vector<Items::ItemsPoolData>{data});
    }

    Generator& MakeGenerator(float timer = 0.5f, int amountItem = 1, TypeItems kind = TypeItems::Arrow) {
        // The station's start-up has to see the fields set below, not the defaults. It has run by
        // the time this function returns: tests read the published kind and the zero timer's log
        // message without stepping a frame.
        Engine::World::ConstructionScope scope(world);
        Engine::GameObject& station = world.CreateGameObject("Generator");
        auto& generator = station.AddComponent<Generator>();
        SetField(generator, "timer", timer);
        SetField(generator, "amountItem", std::int32_t{amountItem});
        SetField(generator, "typeItem", kind);
        SetField(generator, "pool", Engine::Ref<Items::PoolItems>(pool));
        SetField(generator, "FillRing", Engine::Ref<Engine::Image>(ring));
        generator.weapon = &table;
        // Records game time, not a frame count, so tests can compare intervals between throws in
        // seconds.
        generator.ThrowEvent.AddListener([this] { throws.push_back(world.GetTime().Now()); });
        return generator;
    }
    // Steps `frames` frames and returns the game time after them.
    double Frames(int frames) {
        StepFrames(world, frames, kFrame);
        return world.GetTime().Now();
    }
    // Looks at the first inventory entry alone, which is enough because the hero receives nothing
    // but arrows in these tests.
    int Carried() const { return inventory->Items.empty() ? 0 : inventory->Items[0].amount; }
};

} // namespace

TEST_F(GeneratorFixture, TheFirstBatchComesAfterTheFullCountdownThenOneEveryCountdownAndPause) {
    Generator& generator = MakeGenerator(0.5f);
    double entered = Frames(3);
    generator.OnTriggerEnter(*hero);
    // 0.5 s is 16 frames of 1/32 s, so after 15 frames the batch is still one frame away.
    Frames(15);
    EXPECT_TRUE(throws.empty());
    Frames(1);
    ASSERT_EQ(throws.size(), 1u);
    EXPECT_NEAR(throws[0] - entered, 0.5, 1e-6);
    // The 0.05 s pause is longer than one frame (0.03125 s) and so takes two, giving a period of
    // 16 + 2 = 18 frames. Throws fall on frames 16, 34, 52 and 70 of the 76 stepped; a fifth would
    // need frame 88.
    Frames(60);
    ASSERT_EQ(throws.size(), 4u);
    for (std::size_t i = 1; i < throws.size(); ++i) {
        // The countdown plus the 0.05 s pause after the batch's item, whole frames.
        EXPECT_NEAR(throws[i] - throws[i - 1], 0.5 + 2 * kFrame, 1e-6);
    }
    // The items hop to the hero and land in the inventory.
    generator.OnTriggerExit(*hero);
    Frames(40);
    EXPECT_EQ(Carried(), 4);
}

TEST_F(GeneratorFixture, TheRingFillsOverTheCountdownAndEmptiesWhenTheBatchStarts) {
    Generator& generator = MakeGenerator(0.5f);
    generator.OnTriggerEnter(*hero);
    // Entering already counts one frame of the countdown, so the ring shows 1 of 16 parts before
    // the world steps. Seven more frames give 8/16, and another eight give 16/16.
    EXPECT_NEAR(ring->FillAmount(), 1.0f / 16, 1e-6f);
    Frames(7);
    EXPECT_NEAR(ring->FillAmount(), 0.5f, 1e-6f);
    Frames(8);
    EXPECT_NEAR(ring->FillAmount(), 1.0f, 1e-6f);
    // The full ring stays visible for one frame; the batch starts on the next one. The pause after
    // the item keeps the new countdown from refilling the ring within this frame.
    Frames(1);
    EXPECT_EQ(throws.size(), 1u);
    EXPECT_EQ(ring->FillAmount(), 0.0f);
}

TEST_F(GeneratorFixture, LeavingOneFrameBeforeTheRingIsFullStartsTheCountdownOver) {
    Generator& generator = MakeGenerator(0.5f);
    generator.OnTriggerEnter(*hero);
    Frames(14);
    // Entry plus 14 frames is 15 of 16 parts, which leaves 1/32 s on the timer. Leaving discards
    // that progress instead of pausing it.
    EXPECT_NEAR(generator.Timer(), kFrame, 1e-6f);
    generator.OnTriggerExit(*hero);
    EXPECT_EQ(generator.Timer(), 0.5f);
    EXPECT_EQ(ring->FillAmount(), 0.0f);
    Frames(40);
    EXPECT_TRUE(throws.empty());
    double back = world.GetTime().Now();
    generator.OnTriggerEnter(*hero);
    // If the old remainder had survived the exit, the throw would come within these 15 frames.
    Frames(15);
    EXPECT_TRUE(throws.empty());
    Frames(1);
    ASSERT_EQ(throws.size(), 1u);
    EXPECT_NEAR(throws[0] - back, 0.5, 1e-6);
}

TEST_F(GeneratorFixture, ABatchCutShortIsFinishedFirstOnReturnThenAFullCountdownRuns) {
    Generator& generator = MakeGenerator(0.5f, 3);
    generator.OnTriggerEnter(*hero);
    Frames(16);
    ASSERT_EQ(throws.size(), 1u);
    // The hero leaves after the first of three items, so two are still owed. They wait while he is
    // away: the 20 frames that follow would be enough for both.
    generator.OnTriggerExit(*hero);
    Frames(20);
    EXPECT_EQ(throws.size(), 1u);
    double back = world.GetTime().Now();
    generator.OnTriggerEnter(*hero);
    ASSERT_EQ(throws.size(), 2u); // at once on entry
    EXPECT_EQ(throws[1], back);
    Frames(2);
    ASSERT_EQ(throws.size(), 3u); // 0.05 s later, in whole frames
    // Two frames of pause after the batch's last item, then 15 of the 16 countdown frames.
    Frames(2 + 15);
    EXPECT_EQ(throws.size(), 3u);
    Frames(1);
    EXPECT_EQ(throws.size(), 4u); // the next batch after a full countdown
    EXPECT_NEAR(throws[3] - throws[2], 2 * kFrame + 0.5, 1e-6);
}

TEST_F(GeneratorFixture, ABatchOfNoneRunsTheCountdownsAndThrowsNothing) {
    Generator& generator = MakeGenerator(0.5f, 0);
    generator.OnTriggerEnter(*hero);
    Frames(15);
    EXPECT_NEAR(ring->FillAmount(), 1.0f, 1e-6f);
    // Without an item there is no pause either, so the ring goes from full to empty to 1/16 within
    // one frame.
    Frames(1); // emptied, nothing thrown, and the next countdown begins in the same frame
    EXPECT_NEAR(ring->FillAmount(), 1.0f / 16, 1e-6f);
    Frames(40);
    EXPECT_TRUE(throws.empty());
    EXPECT_TRUE(inventory->Items.empty());
}

TEST_F(GeneratorFixture, AnExhaustedPoolStillCountsEveryItemAsThrown) {
    // Replaces the fixture's stock of eight with a single arrow before the station is wired.
    MakePool(TypeItems::Arrow, 1);
    Generator& generator = MakeGenerator(0.5f, 3);
    generator.OnTriggerEnter(*hero);
    // The batch of three throws on frames 16, 18 and 20. ThrowEvent fires three times although the
    // pool can lend one item, so listeners must not take it as a count of items delivered.
    Frames(16 + 4);
    EXPECT_EQ(throws.size(), 3u);
    Frames(30);
    EXPECT_EQ(Carried(), 1);
}

// One mercenary plays the three cases in turn. The served case comes last because the hand-over
// changes haveWeapon, which the check after the loop relies on.
TEST_F(GeneratorFixture, AWeaponlessMercenaryWantingTheKindGetsOneItemAtOnce) {
    Generator& generator = MakeGenerator(0.5f, 1, TypeItems::Arrow);
    Engine::GameObject& visitor = world.CreateGameObject("Mercenary");
    visitor.SetTag("Mercenary");
    visitor.GetTransform().SetPosition({1, 0, 0});
    auto& mercenary = visitor.AddComponent<Mercenary::MercenaryScript>();

    struct Case {
        const char* name;
        bool haveWeapon;
        TypeItems wants;
        bool served;
    };
    const Case cases[] = {
        {"armed", true, TypeItems::Arrow, false},
        {"wants another kind", false, TypeItems::Sword, false},
        {"weaponless, wants arrows", false, TypeItems::Arrow, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mercenary.haveWeapon = c.haveWeapon;
        mercenary.typeItems = c.wants;
        // Clears the previous hand-over, so that the amount checked below belongs to this case.
        mercenary.arrowData = {};
        generator.OnTriggerEnter(visitor);
        // Long enough for the item to arrive, and also longer than the 16-frame countdown, so a
        // countdown wrongly started by a mercenary would show up in throws.
        Frames(30);
        EXPECT_EQ(mercenary.arrowData.amount, c.served ? 1 : 0);
        generator.OnTriggerExit(visitor);
    }
    EXPECT_TRUE(mercenary.haveWeapon);
    EXPECT_TRUE(throws.empty()); // no ThrowEvent, no countdown
    EXPECT_EQ(ring->FillAmount(), 0.0f);
}

TEST_F(GeneratorFixture, AMercenaryComingBackBeforeItsFirstItemArrivedGetsASecondOne) {
    Generator& generator = MakeGenerator();
    Engine::GameObject& visitor = world.CreateGameObject("Mercenary");
    visitor.SetTag("Mercenary");
    visitor.GetTransform().SetPosition({1, 0, 0});
    visitor.AddComponent<Mercenary::MercenaryScript>();
    generator.OnTriggerEnter(visitor);
    // Two frames are too few for the hop to end, so the mercenary still counts as weaponless when
    // it comes back.
    Frames(2);
    generator.OnTriggerExit(visitor);
    generator.OnTriggerEnter(visitor);
    // Pool items are inactive until lent, so the number of active ones is the number in flight.
    int lent = 0;
    for (auto* item : world.FindComponents<Items::ArrowScript>(*world.ActiveScene()))
        lent += item->GetGameObject().ActiveSelf();
    EXPECT_EQ(lent, 2); // both hopping to the mercenary
    Frames(40);
    auto& mercenary = *visitor.GetComponent<Mercenary::MercenaryScript>();
    EXPECT_TRUE(mercenary.haveWeapon);
    EXPECT_EQ(mercenary.arrowData.amount, 1); // the second hand-over replaces the first
}

TEST_F(GeneratorFixture, ThePublishedKindFollowsTheProducedKindOnlyWhenTheTableHasIt) {
    struct Case {
        TypeItems produced;
        TypeItems published;
    };
    // The table holds arrows, swords and axes; the published kind starts as Arrow.
    const Case cases[] = {{TypeItems::BigAxe, TypeItems::BigAxe}, {TypeItems::StarSmall, TypeItems::Arrow}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.produced));
        // The kind is settled during start-up, hence no frame is stepped before the check.
        // StarSmall has no row in the table, so the published kind keeps its starting value,
        // Arrow.
        Generator& generator = MakeGenerator(0.5f, 1, c.produced);
        EXPECT_EQ(generator.typeItems, c.published);
    }
}

TEST_F(GeneratorFixture, ACountdownOfNoTimeIsReportedAndHandsOutNothing) {
    // Has to exist before the station is made, since the message is logged during its start-up.
    Engine::ScopedLogCapture log;
    Generator& generator = MakeGenerator(0.0f, 0);
    EXPECT_TRUE(
        log.Contains("Generator at Generator: timer must be greater than 0 (is 0); the station hands out nothing"));
    generator.OnTriggerEnter(*hero); // would spin forever without waiting
    Frames(10);
    EXPECT_TRUE(throws.empty());
}
