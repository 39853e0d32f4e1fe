/*
 * Checks the flight of a single CoinFlight and the pool from which CoinsManager launches bursts. A
 * flight has two phases: a rise under gravity, moved once per physics step, then homing on the
 * destination with growing speed until the coin switches itself off. Pool tests build a manager
 * with MakeManager and launch through InChest, while flight tests call Animate on a coin outside
 * the pool. In both, an active object means a coin in the air. Animate makes the first move at
 * once, so positions read straight after it are already one step on.
 */
#include "game/treasure/CoinFlight.hpp"
#include "game/treasure/CoinsManager.hpp"

#include "engine/core/World.hpp"
#include "engine/effects/ParticleEffect.hpp"
#include "engine/scene/SceneLoader.hpp"
#include "tests/support/GameTypes.hpp"

#include <gtest/gtest.h>

#include <vector>

using TestSupport::SetGameField;

namespace {

constexpr float kStep = 0.02f; // one physics step per frame

// A coin manager with a pool of `count` coins made from a template, a burst
// effect, a destination and a source.
struct CoinFixture : ::testing::Test {
    Engine::World world;
    Engine::GameObject* destination = nullptr;
    Engine::GameObject* source = nullptr;
    Engine::ParticleEffect* burst = nullptr;
    CoinsManager* manager = nullptr;

    CoinFixture() {
        world.CreateScene("Level");
        world.System<Engine::SceneLoader>().Configure(TestSupport::GameTypes(), {});
        destination = &world.CreateGameObject("CoinPoint");
        destination->GetTransform().SetPosition({0, 8, 30});
        source = &world.CreateGameObject("Chest");
        source->GetTransform().SetPosition({2, 0.5f, 0});
    }
    // The instance is static and would otherwise still refer to a manager of this test's world
    // when the next test runs.
    ~CoinFixture() override { CoinsManager::instance.Reset(); }

    CoinsManager& MakeManager(int count) {
        Engine::GameObject& coinTemplate = world.CreateGameObject("Coin");
        auto& flight = coinTemplate.AddComponent<CoinFlight>();
        // The template is switched off so that it does not act as a coin of its own. It is not
        // part of Coins() and so never counts as flying.
        coinTemplate.SetActive(false);
        Engine::GameObject& effect = world.CreateGameObject("Burst");
        burst = &effect.AddComponent<Engine::ParticleEffect>();

        Engine::GameObject& object = world.CreateGameObject("Coins");
        object.SetActive(false); // fields first, as the loader fills them before creation
        manager = &object.AddComponent<CoinsManager>();
        SetGameField(*manager, "coinPrefab", Engine::Ref<CoinFlight>(&flight));
        SetGameField(*manager, "count", count);
        SetGameField(*manager, "particle", Engine::Ref<Engine::ParticleEffect>(burst));
        manager->point = destination;
        // Switching the object on is what creates the manager, and the pool is made at that moment
        // from the template and count set above.
        object.SetActive(true);
        return *manager;
    }
    int Flying() const {
        int flying = 0;
        // Free pool coins are switched off, so the active flag alone tells a flying coin from a
        // free one.
        for (auto& coin : manager->Coins()) flying += coin->GetGameObject().ActiveSelf() ? 1 : 0;
        return flying;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) world.Step(kStep);
    }
    // A lone coin, active, at `at`.
    CoinFlight& LoneCoin(Engine::Vec3 at) {
        Engine::GameObject& object = world.CreateGameObject("LoneCoin");
        object.GetTransform().SetPosition(at);
        return object.AddComponent<CoinFlight>();
    }
};

} // namespace

TEST_F(CoinFixture, ThePoolIsMadeAtCreationAsSwitchedOffChildrenAndSetsTheInstance) {
    CoinsManager& made = MakeManager(12);
    EXPECT_EQ(CoinsManager::instance.Get(), &made);
    ASSERT_EQ(made.Coins().size(), 12u);
    for (auto& coin : made.Coins()) {
        EXPECT_FALSE(coin->GetGameObject().ActiveSelf());
        EXPECT_EQ(coin->GetGameObject().Parent(), &made.GetGameObject());
    }
}

TEST_F(CoinFixture, ABurstTakesOnlyFreeCoinsAndDropsWhatThePoolCannotServe) {
    MakeManager(10);
    Frames(1);
    manager->InChest(source, 15, true);
    EXPECT_EQ(Flying(), 10) << "15 asked of 10 free coins: 10 fly, 5 are dropped";
    for (auto& coin : manager->Coins()) {
        Engine::Vec3 at = coin->GetTransform().Position();
        // The coins have already made their first step, so they are near the source and not
        // exactly on it: 0.4 up and at most 0.1 along x and z, about 0.42 in all.
        EXPECT_LT(glm::distance(at, source->GetTransform().Position()), 1.0f) << "every coin starts at the source";
    }
    // 600 frames are 12 s, time enough for the rise and the homing of each coin. Had the 5 dropped
    // coins been queued, some could still be flying here.
    Frames(600);
    EXPECT_EQ(Flying(), 0) << "every coin lands and goes back to the pool; nothing was queued";

    manager->InChest(source, 6, false);
    // After 0.2 s the first six are still in the air, so the second request for six finds 10 - 6 =
    // 4 free coins.
    Frames(10);
    manager->InChest(source, 6, false);
    EXPECT_EQ(Flying(), 10) << "a second burst while the first flies gets only the 4 coins left";
}

TEST_F(CoinFixture, NoCoinFliesForNothingButTheEffectStillPlaysWhenAsked) {
    MakeManager(5);
    Frames(1);
    for (int amount : {0, -3}) {
        burst->Stop();
        // Four seconds let the stopped effect die out, so that IsPlaying below is the result of
        // this InChest call and not a remainder of the one before.
        Frames(200);
        manager->InChest(source, amount, true);
        EXPECT_EQ(Flying(), 0) << amount;
        EXPECT_TRUE(burst->IsPlaying()) << amount;
        // The one shared effect is moved to the source before it plays, whatever the amount.
        EXPECT_EQ(burst->GetTransform().Position(), source->GetTransform().Position());
    }
    burst->Stop();
    Frames(200);
    manager->InChest(source, 2, false);
    EXPECT_FALSE(burst->IsPlaying());
}

TEST_F(CoinFixture, TheRiseDrawsItsSidewaysSpeedsZThenXAndMovesOncePerPhysicsStep) {
    Frames(1);
    world.GetRandom().Seed(77);
    // A second generator with the same seed predicts the coin's draws. The order matters: z takes
    // the first number and x the second, so swapping them in the flight would fail the checks on x
    // and z.
    Engine::Random copy(77);
    const float z = copy.Range(-5.0f, 5.0f);
    const float x = copy.Range(-5.0f, 5.0f);

    CoinFlight& coin = LoneCoin({0, 1, 0});
    coin.Animate(destination, 1.5f);
    Engine::Vec3 at = coin.GetTransform().Position();
    EXPECT_NEAR(at.x, x * kStep, 1e-5f);
    EXPECT_NEAR(at.z, z * kStep, 1e-5f);
    EXPECT_NEAR(at.y, 1 + 20 * kStep, 1e-5f);

    // A frame of four physics steps moves it four times, gravity taking 19.4 per second each step.
    world.Step(4 * kStep);
    // Five steps are summed: the one Animate made and the four of the long frame. Each moves first
    // and loses speed afterwards, so the first adds 0.4, the next 19.612 * 0.02 = 0.39224, and the
    // height ends near 2.922.
    float expectedY = 1;
    float upward = 20;
    for (int i = 0; i < 5; ++i) {
        expectedY += upward * kStep;
        upward -= 19.4f * kStep;
    }
    EXPECT_NEAR(coin.GetTransform().Position().y, expectedY, 1e-4f);
}

TEST_F(CoinFixture, AOneSecondRiseEndsWhileTheCoinStillGoesUpAndHomingBeginsFromThere) {
    Frames(1);
    destination->GetTransform().SetPosition({60, 0, 0});
    CoinFlight& coin = LoneCoin({0, 0, 0});
    // Without sideways impulse x stays exactly 0 during the rise, so the first x other than 0
    // marks the start of homing.
    SetGameField(coin, "ImpulseX", 0.0f);
    SetGameField(coin, "ImpulseZ", 0.0f);
    coin.Animate(destination, 1.0f);
    // The first entry is the position after the step made inside Animate, not the starting point.
    std::vector<Engine::Vec3> path{coin.GetTransform().Position()};
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        path.push_back(coin.GetTransform().Position());
    }
    std::size_t rising = 0;
    while (rising + 1 < path.size() && path[rising + 1].x == 0) ++rising;
    // A 1 s rise is 50 steps, and the first is already in path[0], which puts the last rising
    // index at 49. One more is allowed for rounding.
    EXPECT_GE(rising, 49u);
    EXPECT_LE(rising, 50u) << "the rise lasts 1 s of 0.02 s steps";
    for (std::size_t i = 1; i <= rising; ++i) EXPECT_GT(path[i].y, path[i - 1].y) << "step " << i;
    // Upward speed falls by 0.388 a step and is still 0.6 after 50 steps, so the coin has not
    // turned. Its height by then is about 10.5.
    EXPECT_GT(path[rising].y, 9.0f) << "the top of a short arc";
    EXPECT_GT(path[rising + 1].x, 0.0f) << "then it heads for the destination";
}

TEST_F(CoinFixture, HomingSpeedsUpBySevenPercentAFrameAndEndsWithinTheLastStepPlusHalfAUnit) {
    Frames(1);
    destination->GetTransform().SetPosition({40, 0, 0});
    CoinFlight& coin = LoneCoin({0, 0, 0});
    coin.Animate(destination, 0); // no rise: homing starts at once
    const float firstStep = coin.GetTransform().Position().x;
    EXPECT_NEAR(firstStep, 5 * kStep, 1e-5f);
    float previous = firstStep;
    float speed = 5;
    int frames = 0;
    // The steps grow from 0.1 by 7 percent each and cover 40 units in about 50 moves. The cap of
    // 200 keeps a coin that never lands from hanging the test.
    while (coin.GetGameObject().ActiveSelf() && frames < 200) {
        Frames(1);
        ++frames;
        // The frame that switches the coin off is not measured, so previous keeps the last
        // position seen while it was active.
        if (!coin.GetGameObject().ActiveSelf()) break;
        speed *= 1.07f;
        // The speed grows before the move, so the first measured step is 5.35 * 0.02 = 0.107. The
        // minimum covers a last step longer than the distance left, which must not carry the coin
        // past 40.
        EXPECT_NEAR(coin.GetTransform().Position().x - previous, std::min(speed * kStep, 40 - previous), 1e-3f);
        previous = coin.GetTransform().Position().x;
    }
    EXPECT_FALSE(coin.GetGameObject().ActiveSelf());
    EXPECT_LT(previous, 40.0f) << "it is switched off where it stands, not snapped onto the destination";
}

TEST_F(CoinFixture, ACoinThatStartsWithinHalfAUnitIsSwitchedOffAtItsFirstHomingStep) {
    Frames(1);
    // The offset is about 0.42 long, just inside the half unit that counts as arrived.
    CoinFlight& coin = LoneCoin(destination->GetTransform().Position() + Engine::Vec3(0.3f, 0, 0.3f));
    coin.Animate(destination, 0);
    EXPECT_FALSE(coin.GetGameObject().ActiveSelf());

    CoinFlight& below = LoneCoin({0, -1, 0});
    below.Animate(destination, 2);
    // A rise would have moved the coin 0.4 up in its first step. A distance of 0.1 shows homing at
    // 5 units/s despite the 2 s rise asked for.
    EXPECT_NEAR(glm::distance(below.GetTransform().Position(), Engine::Vec3(0, -1, 0)), 5 * kStep, 1e-5f)
        << "a coin below the ground skips the rise: its first move is the first homing step";
}

TEST_F(CoinFixture, AMovingDestinationIsFollowed) {
    Frames(1);
    destination->GetTransform().SetPosition({10, 0, 0});
    CoinFlight& coin = LoneCoin({0, 0, 0});
    coin.Animate(destination, 0);
    Frames(5);
    // After five frames the coin has covered about 0.7 units towards +x. It turns back only if the
    // destination's position is read anew each frame and not kept from Animate.
    destination->GetTransform().SetPosition({-10, 0, 0});
    float x = coin.GetTransform().Position().x;
    Frames(1);
    EXPECT_LT(coin.GetTransform().Position().x, x);
}
