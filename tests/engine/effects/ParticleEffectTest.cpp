/*
 * Steps a world by hand and checks how a particle effect's play time, its live particles and its
 * stop action unfold together. The fixture builds a configured but idle effect; a test adjusts the
 * settings, calls Play, advances time with Frames or world.Step, and then reads Particles() and
 * IsPlaying(). Play bursts at once, without waiting for a step. A play that does not loop ends
 * when the duration has passed and the last particle has died, and then the stop action acts on
 * the object.
 */
#include "engine/effects/ParticleEffect.hpp"

#include "engine/core/World.hpp"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

class ParticleEffectTest : public ::testing::Test {
protected:
    World world;
    Scene& scene = world.CreateScene("Main");
    GameObject& cloud = world.CreateGameObject("Cloud");
    // Members are initialised in the order they are declared, so the world and the cloud must stay
    // above this line: Configure adds the component to a finished object.
    ParticleEffect& effect = Configure(cloud);

    // An effect that plays when told, 0.5 s long, bursting 8 particles of 0.3 s.
    static ParticleEffect& Configure(GameObject& object) {
        // The object is inactive while the component is added and set up, so play-on-awake is
        // already off when SetActive(true) wakes it.
        object.SetActive(false);
        ParticleEffect& effect = object.AddComponent<ParticleEffect>();
        effect.SetPlayOnAwake(false);
        effect.SetDuration(0.5f);
        effect.SetStartLifetime(0.3f);
        effect.SetBurstCount(8);
        object.SetActive(true);
        return effect;
    }
    void Frames(int count, float seconds = 0.1f) {
        for (int i = 0; i < count; ++i) world.Step(seconds);
    }
};

TEST_F(ParticleEffectTest, AnEffectWithTheDisableActionDisablesItsObjectWhenDone) {
    effect.SetStopAction(ParticleStopAction::Disable);
    // 0.55 s lies between two frame ends: five frames reach 0.5 s and the sixth reaches 0.6 s, so
    // rounding in the summed frame times cannot shift the result.
    effect.SetDuration(0.55f);
    effect.Play();
    Frames(5); // the burst's particles died at 0.3 s
    EXPECT_TRUE(cloud.ActiveSelf()) << "still emitting until the duration has passed";
    Frames(1);
    EXPECT_FALSE(effect.IsPlaying());
    EXPECT_FALSE(cloud.ActiveSelf()) << "back in its pool";
}

// Here the particles outlast the emission: the duration ends at 0.1 s, the particles at 0.45 s.
// After four frames (0.4 s) they still live, after the fifth (0.5 s) they are gone and the action
// runs.
TEST_F(ParticleEffectTest, TheStopActionWaitsForTheLastParticle) {
    struct Case {
        ParticleStopAction action;
        bool activeAfter;
        bool destroyedAfter;
    };
    const Case cases[] = {{ParticleStopAction::None, true, false},
                          {ParticleStopAction::Disable, false, false},
                          {ParticleStopAction::Destroy, false, true}};
    for (const Case& c : cases) {
        GameObject& object = world.CreateGameObject("Puff");
        ParticleEffect& puff = Configure(object);
        // The Ref turns false once the object is destroyed. In the Destroy case the plain
        // references object and puff dangle after that, so they are read only behind the check of
        // alive.
        Ref<GameObject> alive(object);
        puff.SetDuration(0.1f);
        puff.SetStartLifetime(0.45f);
        puff.SetStopAction(c.action);
        puff.Play();
        Frames(4);
        ASSERT_TRUE(puff.IsPlaying()) << "particles still out";
        EXPECT_TRUE(object.ActiveSelf());
        Frames(1);
        EXPECT_EQ(static_cast<bool>(alive), !c.destroyedAfter) << static_cast<int>(c.action);
        if (alive) {
            EXPECT_FALSE(puff.IsPlaying());
            EXPECT_EQ(object.ActiveSelf(), c.activeAfter) << static_cast<int>(c.action);
        }
    }
}

TEST_F(ParticleEffectTest, ParticlesStartAtTheObjectAndGrowAndFadeOverTheirLife) {
    cloud.GetTransform().SetPosition({10, 2, -3});
    effect.SetShapeRadius(0.5f);
    effect.SetStartSpeed(0);
    effect.SetSizes(1, 2);
    effect.SetColors({1, 1, 1, 1}, {1, 1, 1, 0});
    effect.Play();
    ASSERT_EQ(effect.Particles().size(), 8u);
    for (const Particle& particle : effect.Particles())
        EXPECT_LE(glm::length(particle.position - Vec3(10, 2, -3)), 0.5f + 1e-5f);
    // One frame of 0.1 s is a third of the 0.3 s lifetime, so the size has gone from 1 to about
    // 1.33 and the alpha from 1 to about 0.67.
    Frames(1);
    EXPECT_NEAR(effect.Particles()[0].size, 1 + 0.1f / 0.3f, 1e-4f);
    EXPECT_NEAR(effect.Particles()[0].color.a, 1 - 0.1f / 0.3f, 1e-4f);
}

TEST_F(ParticleEffectTest, ParticlesStayBehindWhenTheObjectMovesAndAPlayStartsWhereItIsNow) {
    effect.SetStartSpeed(0);
    effect.SetShapeRadius(0);
    // A life of 1 s keeps the first burst alive through both frames, so the second Play adds to
    // it: 8 + 8 = 16, with the new particles at the end of the list.
    effect.SetStartLifetime(1);
    effect.Play();
    Frames(1);
    cloud.GetTransform().SetPosition({5, 0, 0});
    Frames(1);
    EXPECT_EQ(effect.Particles()[0].position, Vec3(0)) << "world space";
    effect.Play();
    ASSERT_EQ(effect.Particles().size(), 16u);
    EXPECT_EQ(effect.Particles()[15].position, Vec3(5, 0, 0));
    EXPECT_EQ(effect.Particles()[0].position, Vec3(0));
}

// Waking and Play fall in the same frame and give one burst of 8, not 16. A Play in a later frame
// does burst again, as the test before this one shows.
TEST_F(ParticleEffectTest, EnablingAnEffectThatPlaysOnAwakeAndPlayingItInOneFrameIsOnePlay) {
    cloud.SetActive(false);
    effect.SetPlayOnAwake(true);
    cloud.SetActive(true);
    effect.Play();
    EXPECT_EQ(effect.Particles().size(), 8u);
    EXPECT_TRUE(effect.IsPlaying());
}

TEST_F(ParticleEffectTest, AnEffectOnAnInactiveObjectDoesNotPlayAndDisablingClearsIt) {
    effect.Play();
    cloud.SetActive(false);
    EXPECT_FALSE(effect.IsPlaying());
    EXPECT_TRUE(effect.Particles().empty());
    effect.Play();
    EXPECT_FALSE(effect.IsPlaying());
}

TEST_F(ParticleEffectTest, StopEndsEmissionAndTheEffectFinishesWhenItsParticlesAreGone) {
    effect.SetLoop(true);
    effect.SetRateOverTime(10);
    effect.Play();
    Frames(20);
    EXPECT_TRUE(effect.IsPlaying()) << "a looping effect plays on";
    effect.Stop();
    EXPECT_TRUE(effect.IsPlaying());
    // Particles live 0.3 s, so three frames outlast even those emitted just before Stop.
    Frames(3);
    EXPECT_FALSE(effect.IsPlaying());
    EXPECT_TRUE(effect.Particles().empty());
}

TEST_F(ParticleEffectTest, ALoopingEffectBurstsAgainAtEveryLoopAlsoInALongFrame) {
    effect.SetLoop(true);
    effect.SetDuration(0.1f);
    effect.SetStartLifetime(10);
    effect.SetBurstCount(2);
    effect.Play();
    // Play bursts 2, and the loops starting at 0.1, 0.2 and 0.3 s burst 2 more each: 2 + 3 * 2 =
    // 8. The 10 s lifetime keeps them all countable.
    world.Step(0.3f); // three loops end in this frame
    EXPECT_EQ(effect.Particles().size(), 8u);
}

TEST_F(ParticleEffectTest, TheRateEmitsParticlesPerSecondOfPlay) {
    effect.SetBurstCount(0);
    effect.SetRateOverTime(25);
    effect.SetDuration(1);
    effect.SetStartLifetime(10);
    effect.Play();
    Frames(10);
    // 25 per second over 1 s gives 25; the margin of one allows for rounding where a particle
    // falls due right at the end.
    EXPECT_NEAR(static_cast<float>(effect.Particles().size()), 25, 1);
    Frames(5);
    EXPECT_NEAR(static_cast<float>(effect.Particles().size()), 25, 1) << "no more after the play ended";
}

TEST_F(ParticleEffectTest, TheBufferNeverOutgrowsMaxParticles) {
    effect.SetMaxParticles(5);
    effect.SetBurstCount(50);
    // Read after the limit is set and before the play, so an equal capacity afterwards shows that
    // the burst did not reallocate.
    std::size_t capacity = effect.Particles().capacity();
    effect.Play();
    EXPECT_EQ(effect.Particles().size(), 5u);
    EXPECT_EQ(effect.Particles().capacity(), capacity) << "the memory taken once is reused";
}

} // namespace
