// The small components that give the game's moments their sounds: the pile's
// rising landing, the hero's footsteps and its release per weapon kind.
#include "game/combat/PlayerDamage.hpp"
#include "game/items/Inventory.hpp"
#include "game/presentation/AttackSound.hpp"
#include "game/presentation/Footsteps.hpp"
#include "game/presentation/PileSound.hpp"

#include "tests/game/GameDataFixture.hpp"
#include "tests/support/TestTones.hpp"

#include "engine/audio/AudioSystem.hpp"
#include "engine/audio/WavCapture.hpp"

#include <gtest/gtest.h>

#include <cmath>

using namespace GameTest;

namespace {

struct SoundFixture : ::testing::Test {
    // Declared before the world, so the clips are destroyed after it and outlive the sources that
    // refer to them.
    std::vector<std::unique_ptr<Engine::SoundClip>> clips;
    Engine::World world;
    Engine::AudioSystem& audio = world.System<Engine::AudioSystem>();
    // The cast holds because the output handed over here is itself a WavCapture. The reference is
    // bound once, so tests that want an empty capture assign into it.
    Engine::WavCapture& capture =
        static_cast<Engine::WavCapture&>(audio.AddOutput(std::make_unique<Engine::WavCapture>("unused.wav")));

    SoundFixture() { world.CreateScene("Level"); }

    Engine::SoundClip& Tone(float seconds) {
        Engine::SoundClip& clip = TestSupport::MakeTone(clips, seconds);
        clip.SetLimit(8, 0.1f);
        clip.OnEnable();
        return clip;
    }
    // Sounds that began in the capture: sound after at least 100 silent samples.
    int Onsets() const {
        // Silence starts at 100 so that a sound beginning on the very first sample counts. A
        // tone's own zero samples come in short runs: after 3 zeros the next loud sample finds
        // silent at 3, below 100, and is taken as the same sound.
        int onsets = 0, silent = 100;
        for (std::int16_t sample : capture.Samples()) {
            if (sample == 0) ++silent;
            else if (silent >= 100) ++onsets, silent = 0;
            else silent = 0;
        }
        return onsets;
    }
    // How long the capture sounded, in seconds.
    double Sounded() const {
        // Zero samples inside a tone are not counted, so the result can fall slightly short of the
        // clip's length; callers compare with a tolerance.
        const auto loud = std::count_if(capture.Samples().begin(), capture.Samples().end(),
                                        [](std::int16_t sample) { return sample != 0; });
        return static_cast<double>(loud) / Engine::kAudioSampleRate;
    }
};

} // namespace

TEST_F(SoundFixture, TheLandingSoundRisesWithThePileUpToItsHighestPitch) {
    Engine::GameObject& hero = world.CreateGameObject("Hero");
    auto& inventory = hero.AddComponent<Items::Inventory>();
    auto& source = hero.AddComponent<Engine::AudioSource>();
    source.SetClip(&Tone(0.05f));
    auto& pile = hero.AddComponent<PileSound>();
    FieldOf<Engine::Ref<Engine::AudioSource>>(pile, "source") = &source;
    FieldOf<Engine::Ref<Items::Inventory>>(pile, "inventory") = &inventory;
    struct Case {
        int carried;
        float pitch;
    };
    // The expected pitches fit 0.3 semitones for each item after the first: 11 items give 10 * 0.3
    // = 3 semitones, 41 give 12, which doubles the pitch, and 400 stay at that ceiling of 2. An
    // empty pile sounds like a single item.
    for (Case c : {Case{0, 1}, Case{1, 1}, Case{11, std::exp2(3.0f / 12)}, Case{41, 2}, Case{400, 2}})
        EXPECT_NEAR(pile.PitchFor(c.carried), c.pitch, 1e-5f) << c.carried << " items";

    // Two kinds are added, so the expected pitch for 15 shows that the pile counts them together.
    inventory.AddArrow(10, 1, Items::TypeItems::Arrow);
    inventory.AddArrow(5, 1, Items::TypeItems::Sword);
    pile.Play();
    EXPECT_NEAR(source.Pitch(), pile.PitchFor(15), 1e-6f);
    EXPECT_TRUE(source.IsPlaying());
}

TEST_F(SoundFixture, FootstepsSoundOncePerStrideWhileWalkingAndNeverStandingOrJumping) {
    Engine::GameObject& hero = world.CreateGameObject("Hero");
    auto& source = hero.AddComponent<Engine::AudioSource>();
    source.SetClip(&Tone(0.02f));
    auto& steps = hero.AddComponent<Footsteps>();
    FieldOf<Engine::Ref<Engine::AudioSource>>(steps, "source") = &source;
    FieldOf<float>(steps, "stride") = 1;
    // Moves the hero before each step and renders as much audio as game time passes, so steps
    // taken in different frames land at different places in the capture.
    auto frames = [&](int count, Engine::Vec3 move) {
        for (int i = 0; i < count; ++i) {
            hero.GetTransform().SetPosition(hero.GetTransform().Position() + move);
            world.Step(1.0f / 60);
            audio.Render(1.0f / 60);
        }
    };
    frames(30, Engine::Vec3(0)); // standing
    EXPECT_EQ(Onsets(), 0);
    // The steps fall at about 0.4, 1.4 and 2.4 m; the next would be due at 3.4 m.
    frames(30, {0.1f, 0, 0}); // 3 m: a step soon after starting (0.4 m), then one a metre
    EXPECT_EQ(Onsets(), 3);
    frames(20, {0, 0.1f, 0}); // rising straight up is no walk
    frames(3, {50, 0, 0});    // nor is a teleport
    // The capture was not cleared, so an unchanged total of 3 means that neither the 2 m rise nor
    // the jumps of 50 m added a step.
    EXPECT_EQ(Onsets(), 3);
}

TEST_F(SoundFixture, TheReleaseSoundsTheClipOfTheKindTheHeroAttacksWith) {
    Engine::GameObject& hero = world.CreateGameObject("Hero");
    auto& damage = hero.AddComponent<PlayerDamage>();
    auto& source = hero.AddComponent<Engine::AudioSource>();
    auto& attack = hero.AddComponent<AttackSound>();
    FieldOf<Engine::Ref<Engine::AudioSource>>(attack, "source") = &source;
    FieldOf<Engine::Ref<PlayerDamage>>(attack, "damage") = &damage;
    // Each kind's clip its own length, to tell them apart in the mix.
    const std::pair<const char*, Items::TypeItems> kinds[] = {{"arrow", Items::TypeItems::Arrow},
                                                              {"sword", Items::TypeItems::Sword},
                                                              {"star", Items::TypeItems::StarSmall},
                                                              {"axe", Items::TypeItems::BigAxe}};
    // The first entry of each pair is the name of the component's clip field, so it must match
    // that field exactly. The clips last 0.1, 0.2, 0.3 and 0.4 s.
    for (std::size_t i = 0; i < 4; ++i)
        FieldOf<Engine::Ref<Engine::SoundClip>>(attack, kinds[i].first) = &Tone(0.1f * static_cast<float>(i + 1));
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(kinds[i].first);
        // Assigning in place empties the samples while the audio system keeps the same output
        // object.
        capture = Engine::WavCapture("unused.wav");
        damage.currentWeaponType = kinds[i].second;
        attack.AttackCallback();
        // One second outlasts the longest clip of 0.4 s, so no sound runs on into the next kind's
        // capture.
        audio.Render(1);
        // The tolerance is a tenth of the 0.1 s between neighbouring clips, so a neighbour's clip
        // cannot pass for the right one.
        EXPECT_NEAR(Sounded(), 0.1 * static_cast<double>(i + 1), 0.01);
    }
}
