/*
 * Tests sound as the game uses it: AudioSource components in a World, an AudioSystem that mixes
 * for each frame, and a WavCapture output that keeps the 16-bit samples for checking. A frame is a
 * world step followed by Render for the same time, which at 60 frames per second yields 735
 * samples, so positions in the capture can be worked out from frame counts. The last tests cover
 * the sound and music switches and their place in the settings file.
 */
#include "engine/audio/AudioListener.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/audio/WavCapture.hpp"
#include "engine/base/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Application.hpp"
#include "tests/support/TempFolder.hpp"
#include "tests/support/TestTones.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace Engine;

namespace {

class AudioSystemTest : public ::testing::Test {
protected:
    // Being declared first, it is also destroyed last, after the world whose sources point at
    // these clips.
    std::vector<std::unique_ptr<SoundClip>> clips; // first: the members below make clips
    World world;
    Scene& scene = world.CreateScene("Main");
    AudioSystem& audio = world.System<AudioSystem>();
    // The system takes ownership of the output and hands back a reference to it; the cast holds
    // because the object was made on this very line.
    WavCapture& capture = static_cast<WavCapture&>(audio.AddOutput(std::make_unique<WavCapture>("unused.wav")));
    SoundClip& tone = MakeTone(0.5f);

    SoundClip& MakeTone(float seconds) {
        SoundClip& clip = TestSupport::MakeTone(clips, seconds, 441);
        clip.OnEnable();
        return clip;
    }
    // The clip is set once the component is already on an active object, so nothing plays until a
    // test asks for it.
    AudioSource& Source(const char* name, SoundClip& clip, Vec3 position = Vec3(0)) {
        GameObject& object = world.CreateGameObject(name);
        object.GetTransform().SetPosition(position);
        AudioSource& source = object.AddComponent<AudioSource>();
        source.SetClip(&clip);
        return source;
    }
    // Frames of `seconds`, each followed by its sound, as the session runs them.
    void Frames(int count, float seconds = 1.0f / 60) {
        for (int i = 0; i < count; ++i) {
            // Stepping before rendering lets a sound started during a frame be part of that
            // frame's samples.
            world.Step(seconds);
            audio.Render(seconds);
        }
    }
    // The range runs from `from` up to but not including `to` and is cut at the end of the
    // capture, so a range wholly past the end gives 0, the same as silence.
    float PeakOf(std::size_t from, std::size_t to) const {
        float peak = 0;
        for (std::size_t i = from; i < to && i < capture.Samples().size(); ++i)
            peak = std::max(peak, std::abs(static_cast<float>(capture.Samples()[i]) / 32767.0f));
        return peak;
    }
};

} // namespace

TEST_F(AudioSystemTest, EveryFrameMixesExactlyItsShareOfSamplesWhateverItsLength) {
    struct Case {
        float frameTime;
        int frames;
        std::uint64_t samples;
    };
    // Some frame times do not give whole samples: 0.0125 s is 551.25 samples, and 80 frames must
    // still make 44100. Dropping the fraction each time would give 80 * 551 = 44080, so the system
    // has to carry it over.
    for (Case c : {Case{1.0f / 60, 60, 44100}, Case{1.0f / 30, 90, 132300}, Case{0.0125f, 80, 44100},
                   Case{1.0f / 144, 144, 44100}, Case{0.7f, 3, 92610}}) {
        // A new world for each case, so that neither samples nor a carried fraction come from the
        // case before.
        World fresh;
        AudioSystem& system = fresh.System<AudioSystem>();
        auto& sink = static_cast<WavCapture&>(system.AddOutput(std::make_unique<WavCapture>("unused.wav")));
        for (int i = 0; i < c.frames; ++i) system.Render(c.frameTime);
        EXPECT_EQ(sink.Samples().size(), c.samples) << c.frames << " frames of " << c.frameTime << " s";
    }
}

TEST_F(AudioSystemTest, WithoutAnOutputNothingIsMixedAndPlaysDoNothing) {
    World silent;
    silent.CreateScene("Main");
    AudioSource& source = silent.CreateGameObject("Speaker").AddComponent<AudioSource>();
    source.SetClip(&tone);
    source.Play();
    // With no output to hear it, Play starts no voice, so game code must not wait for such a sound
    // to end.
    EXPECT_FALSE(source.IsPlaying());
    silent.System<AudioSystem>().Render(1);
    EXPECT_EQ(silent.System<AudioSystem>().SamplesRendered(), 0u);
}

TEST_F(AudioSystemTest, APlayStartsAtTheBeginningOfItsFramesSamples) {
    AudioSource& source = Source("Speaker", tone);
    Frames(3);
    EXPECT_EQ(PeakOf(0, capture.Samples().size()), 0.0f);
    source.Play();
    Frames(1);
    // Three frames of 44100 / 60 = 735 samples come before the play.
    const std::size_t start = 3 * 735;
    EXPECT_EQ(capture.Samples()[start], 0);
    // At 441 Hz one period is 100 samples, so 30 samples are enough to hear the tone rise. A start
    // delayed even by part of a period could fail here.
    EXPECT_GT(PeakOf(start, start + 30), 0.05f); // within the first period of the tone
}

TEST_F(AudioSystemTest, APauseIsSilentAndTheResumeContinuesTheMusicWhereItWas) {
    SoundClip& song = MakeTone(2);
    AudioSource& music = Source("Music", song);
    music.SetGroup(AudioGroup::Music);
    music.SetLoop(true);
    music.Play();
    Frames(20);
    const std::size_t before = capture.Samples().size();
    world.SetApplicationPaused(true);
    // Paused frames still add samples to the capture, all silent, so its length keeps pace with
    // time.
    Frames(30);
    EXPECT_EQ(PeakOf(before, capture.Samples().size()), 0.0f);
    world.SetApplicationPaused(false);
    Frames(20);
    // The 20 frames after the resume are the 20 frames that would have followed the pause.
    const std::vector<std::int16_t>& mix = capture.Samples();
    // Skips the 20 frames before the pause and the 30 silent ones, leaving the 20 after the
    // resume.
    std::vector<std::int16_t> resumed(mix.begin() + static_cast<long>(before + 30 * 735), mix.end());
    World reference;
    reference.CreateScene("Main");
    AudioSystem& system = reference.System<AudioSystem>();
    auto& sink = static_cast<WavCapture&>(system.AddOutput(std::make_unique<WavCapture>("unused.wav")));
    AudioSource& again = reference.CreateGameObject("Music").AddComponent<AudioSource>();
    again.SetClip(&song);
    again.SetGroup(AudioGroup::Music);
    again.SetLoop(true);
    again.Play();
    // Forty frames without a pause; cutting off the first 20 leaves the stretch to compare.
    // Equality is exact, so a resume that faded in or lost one sample would fail.
    for (int i = 0; i < 40; ++i) system.Render(1.0f / 60);
    std::vector<std::int16_t> unpaused(sink.Samples().begin() + static_cast<long>(before), sink.Samples().end());
    EXPECT_EQ(resumed, unpaused);
}

TEST_F(AudioSystemTest, ASpatialSourceFallsOffWithItsDistanceToTheListener) {
    GameObject& camera = world.CreateGameObject("Camera");
    camera.AddComponent<AudioListener>();
    AudioSource& source = Source("Speaker", tone);
    source.SetSpatial(true, 10, 30);
    struct Case {
        float distance;
        float volume;
    };
    // Full volume up to 10 m, then a straight line down to 0 at 30 m: at 25 m it is (30 - 25) /
    // (30 - 10) = 0.25.
    for (Case c : {Case{0, 1}, Case{10, 1}, Case{20, 0.5f}, Case{25, 0.25f}, Case{30, 0}, Case{100, 0}}) {
        // The factors 0.6 and 0.8 make a direction of length 1, so the source is exactly
        // c.distance away while no single axis shows that distance.
        source.GetTransform().SetPosition({0, c.distance * 0.6f, c.distance * 0.8f});
        EXPECT_NEAR(audio.Falloff(source), c.volume, 1e-5f) << "at " << c.distance << " m";
    }
    // A voice follows its source as it moves away.
    source.GetTransform().SetPosition({0, 0, 5});
    source.Play();
    Frames(1);
    const float near = PeakOf(0, 735);
    source.GetTransform().SetPosition({0, 0, 25});
    const std::size_t mark = capture.Samples().size();
    Frames(1);
    // At 5 m the source was at full volume, so the peak at 25 m should be a quarter of it. The
    // peak covers the whole frame, so a few samples left at the old volume would show.
    EXPECT_NEAR(PeakOf(mark, mark + 735), near * 0.25f, 0.01f);
    // Without a listener, everything is heard in full.
    camera.SetActive(false);
    EXPECT_EQ(audio.Falloff(source), 1.0f);
}

TEST_F(AudioSystemTest, ADisabledSourceStopsItsLoopsAndLetsItsHeardOneShotsRingOut) {
    AudioSource& loop = Source("Loop", tone);
    loop.SetLoop(true);
    AudioSource& shot = Source("Shot", tone);
    loop.Play();
    shot.Play();
    Frames(1);
    loop.GetGameObject().SetActive(false);
    shot.GetGameObject().SetActive(false);
    // One voice is left, the one-shot. A loop would have no end of its own, so it has to stop with
    // its source.
    EXPECT_EQ(audio.Mixer().PlayingCount(), 1);
    Frames(40); // the 0.5 s tone ends
    EXPECT_EQ(audio.Mixer().PlayingCount(), 0);

    // A pooled object switched off in the frame it sounded is never heard.
    AudioSource& pooled = Source("Pooled", tone);
    pooled.SetPlayOnAwake(true);
    pooled.GetGameObject().SetActive(false);
    // Play on awake was set after the object was first active, so it takes this switch off and on
    // to start the sound. No Render comes before the next switch off, so none of it has been heard
    // and the voice is dropped instead of ringing out.
    pooled.GetGameObject().SetActive(true);
    pooled.GetGameObject().SetActive(false);
    EXPECT_EQ(audio.Mixer().PlayingCount(), 0);
}

TEST_F(AudioSystemTest, StopEndsEveryVoiceOfTheSourceAndPlayClipPlaysAnother) {
    SoundClip& other = MakeTone(1);
    AudioSource& source = Source("Speaker", tone);
    source.Play();
    source.PlayClip(&other);
    source.PlayClip(nullptr);
    // The second clip sounds beside the first rather than replacing it, and the null clip adds no
    // voice.
    EXPECT_EQ(audio.Mixer().PlayingCount(), 2);
    source.Stop();
    EXPECT_EQ(audio.Mixer().PlayingCount(), 0);
}

TEST(AudioSettings, TheSwitchesReadTheirKeysAndADamagedValueIsOnWithOneLine) {
    struct Case {
        std::optional<int> stored;
        bool enabled;
        bool logged;
    };
    // Nothing stored and 1 both mean on, and 0 means off. Any other number, such as 7 or -1, falls
    // back to on and is reported.
    for (Case c : {Case{std::nullopt, true, false}, Case{1, true, false}, Case{0, false, false}, Case{7, true, true},
                   Case{-1, true, true}}) {
        ScopedLogCapture log;
        World world;
        SettingsStore& settings = world.System<Application>().Settings();
        if (c.stored) {
            // The values must be stored before LoadSettings, which is what reads them into the
            // system.
            settings.SetInt(kSoundEnabledKey, *c.stored);
            settings.SetInt(kMusicEnabledKey, *c.stored);
        }
        AudioSystem& audio = world.System<AudioSystem>();
        audio.LoadSettings();
        EXPECT_EQ(audio.SoundEnabled(), c.enabled);
        EXPECT_EQ(audio.MusicEnabled(), c.enabled);
        const std::vector<std::string> texts = log.Texts();
        // Both keys hold the same damaged value, so only lines naming the sound switch are
        // counted; the music switch may log its own.
        const auto lines = std::count_if(texts.begin(), texts.end(), [](const std::string& line) {
            return line.find("SoundEnabled") != std::string::npos;
        });
        EXPECT_EQ(lines, c.logged ? 1 : 0) << "stored " << c.stored.value_or(-99);
        // The fallback applies only in memory: reading the settings does not write a corrected
        // value back.
        if (c.stored) { EXPECT_EQ(settings.GetInt(kSoundEnabledKey), c.stored) << "a damaged value is left as it is"; }
    }
}

TEST(AudioSettings, SwitchingSoundOrMusicStoresItInTheSettingsFileAtOnce) {
    TestSupport::TempFolder folder;
    {
        World world;
        // The folder is set before the switches are touched, as that is where they are stored.
        world.System<Application>().SetDataFolder(folder.Path());
        AudioSystem& audio = world.System<AudioSystem>();
        audio.SetSoundEnabled(false);
        audio.SetMusicEnabled(false);
        audio.SetMusicEnabled(true);
        // The switches act on the mixer at once, with no reload, and for music the later of the
        // two calls counts.
        EXPECT_TRUE(audio.Mixer().GroupMuted(AudioGroup::Effects));
        EXPECT_FALSE(audio.Mixer().GroupMuted(AudioGroup::Music));
    }
    // A second world with the same folder stands for the next start of the game. Nothing above
    // asked for a save, so what it reads was written by the switches themselves.
    World later;
    later.System<Application>().SetDataFolder(folder.Path());
    AudioSystem& audio = later.System<AudioSystem>();
    audio.LoadSettings();
    EXPECT_FALSE(audio.SoundEnabled());
    EXPECT_TRUE(audio.MusicEnabled());
}
