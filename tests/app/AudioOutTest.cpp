// The sound the shipped level plays, read back from the WAV file that
// --audio-out writes: runs of the real session, frame by frame.
#include "app/GameSession.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/base/Log.hpp"
#include "engine/scene/AssetStore.hpp"
#include "game/combat/BossHealth.hpp"
#include "game/items/Inventory.hpp"
#include "game/persistence/SaveManager.hpp"
#include "game/presentation/PileSound.hpp"
#include "game/trade/Gate.hpp"
#include "game/trade/Trader.hpp"
#include "game/treasure/AdvertPanel.hpp"
#include "game/treasure/Cash.hpp"
#include "game/treasure/CoinsManager.hpp"
#include "game/treasure/GeneratorGold.hpp"
#include "tests/support/TempFolder.hpp"
#include "tests/support/WavFile.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

namespace {

constexpr float kFrame = 1.0f / 60;
// One frame's share of the mix: at 44100 samples per second, a sixtieth of a second is 44100 / 60
// = 735 samples.
constexpr std::size_t kFrameSamples = 735;

// A field left out of the braces keeps its default, so {.sound = false} still has the music on.
struct LevelSettings {
    bool sound = true;
    bool music = true;
};

// One run of the shipped level in this process, with its mix captured.
class LevelRun {
public:
    // Process-wide save state is reset first, so that nothing from an earlier run in the same test
    // process reaches this one. The settings and timeline are written before the session is built
    // on the folder that holds them.
    explicit LevelRun(LevelSettings settings, bool autopilot = false, const std::string& timeline = "") {
        Game::SaveLoadSystem::SaveManager::ResetProcessState();
        folder.Write("settings.json", "{\"SoundEnabled\": " + std::to_string(settings.sound ? 1 : 0) +
                                          ", \"MusicEnabled\": " + std::to_string(settings.music ? 1 : 0) + "}");
        App::Options options;
        options.headless = true;
        options.dataDir = folder.Path().string();
        options.audioOutFile = (folder / "run.wav").string();
        options.autopilot = autopilot;
        if (!timeline.empty()) {
            folder.Write("timeline.jsonl", timeline);
            options.inputFile = (folder / "timeline.jsonl").string();
        }
        session.emplace(options);
        // Start returns a value only when it fails, so an empty result means the level is running.
        // Tests check this flag before they touch the session.
        started = !session->Start().has_value();
    }
    // A destructor's body runs before the members are destroyed, so the session still exists
    // during this reset.
    ~LevelRun() { Game::SaveLoadSystem::SaveManager::ResetProcessState(); }

    Engine::AudioSystem& Audio() { return session->GetWorld().System<Engine::AudioSystem>(); }
    // Frames until the session's clock reaches `seconds`; `each` runs before every frame.
    void RunUntil(double seconds, const std::function<void()>& each = {}) {
        // The small tolerance stops rounding in the summed frame times from adding a frame when
        // the clock ends a hair below the target.
        while (session->Clock() < seconds - 1e-6) {
            if (each) each();
            session->Frame(kFrame);
        }
    }
    std::vector<std::int16_t> Finish() {
        // Quit comes before the read, so the WAV file is read back only once the session has
        // ended. EXPECT is used because gtest's ASSERT macros need a function that returns void.
        EXPECT_FALSE(session->Quit().has_value());
        return TestSupport::ReadWav(folder / "run.wav");
    }

    // Members are destroyed in reverse order, so the session goes before the log capture and the
    // folder it was given.
    TestSupport::TempFolder folder;
    Engine::ScopedLogCapture log;
    std::optional<App::GameSession> session;
    bool started = false;
};

// Sum of squared samples over [from, from + count), cut off at the end of the mix; a start past
// the end gives 0.
double Energy(const std::vector<double>& samples, std::size_t from, std::size_t count) {
    double sum = 0;
    for (std::size_t i = from; i < from + count && i < samples.size(); ++i) sum += samples[i] * samples[i];
    return sum;
}

// Root mean square in 16-bit sample units, where full scale is 32767. An empty mix gives 0 instead
// of a division by zero.
double Rms(const std::vector<std::int16_t>& samples) {
    double sum = 0;
    for (std::int16_t sample : samples) sum += static_cast<double>(sample) * sample;
    return samples.empty() ? 0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

// The first pile whose own object carries an audio source decides; null when there is none, which
// the caller must check.
Engine::AudioSource* PileSource(Engine::World& world) {
    for (PileSound* pile : world.FindComponents<PileSound>(*world.ActiveScene()))
        if (auto* source = pile->GetGameObject().GetComponent<Engine::AudioSource>()) return source;
    return nullptr;
}

} // namespace

TEST(AudioOut, AnItemLandingOnThePileSoundsItsClipWithinTheFrameOfTheLanding) {
    // Twice the same autopilot run: the second with the pile's source at volume 0, so
    // that the difference of the two mixes is what the landings alone added.
    std::vector<std::size_t> landings;
    std::vector<std::int16_t> mixes[2];
    double clipFrame = 0; // the clip's own energy over one frame, at the source's volume, in the mix's units
    for (int run = 0; run < 2; ++run) {
        // Music is off, so the two mixes differ only through the pile's source as long as both
        // runs play out alike.
        LevelRun level({.sound = true, .music = false}, true);
        ASSERT_TRUE(level.started);
        Engine::AudioSource* source = PileSource(level.session->GetWorld());
        ASSERT_TRUE(source && source->Clip()) << "the hero's pile has no sound";
        // Brings the clip's samples to the 16-bit scale before squaring them. The clip must hold
        // at least 735 samples, since the loop reads a whole frame without checking its length.
        if (run == 0)
            for (std::size_t i = 0; i < kFrameSamples; ++i)
                clipFrame += std::pow(source->Clip()->Samples()[i] * source->Volume() * 32767.0, 2);
        // Muting comes after the energy was measured in run 0. Only the volume changes, so the
        // landings themselves still take place in this run.
        if (run == 1) source->SetVolume(0);
        // The sound of a frame starts where the samples of the frames before it end.
        Items::Inventory::instance->ItemAddedEvent.AddListener([&, run](Items::TypeItems, int) {
            // Called during a frame, before that frame's samples are counted, so the number is
            // where its sound begins. Run 0 alone records, as one list of landings serves for both
            // mixes.
            if (run == 0) landings.push_back(static_cast<std::size_t>(level.Audio().SamplesRendered()));
        });
        level.RunUntil(12);
        mixes[run] = level.Finish();
    }
    // Three landings are needed because the loop at the end copies the first three without
    // checking the length again.
    ASSERT_GE(landings.size(), 3u) << "the autopilot brought nothing to the pile";
    ASSERT_EQ(mixes[0].size(), mixes[1].size());
    std::vector<double> added(mixes[0].size());
    // The subtraction is done in double, since two 16-bit samples can lie up to 65535 apart.
    for (std::size_t i = 0; i < added.size(); ++i) added[i] = static_cast<double>(mixes[0][i]) - mixes[1][i];

    const std::size_t first = landings.front();
    // Compared with exactly 0: before the first landing the two mixes must agree sample for
    // sample.
    EXPECT_EQ(Energy(added, 0, first), 0.0) << "the pile sounded before anything landed on it";
    // Each landing must add more than half of the energy of the clip's first frame, within the 735
    // samples from its start. A sound that began a frame late would leave this window without it.
    for (std::size_t landing : std::vector<std::size_t>(landings.begin(), landings.begin() + 3))
        EXPECT_GT(Energy(added, landing, kFrameSamples), 0.5 * clipFrame)
            << "the landing at sample " << landing << " is not heard within its frame";
}

// Compares a run paused from about 1 s to 2 s with a run of the same length that never pauses.
TEST(AudioOut, APauseIsSilentAndTheResumeBringsTheMusicBackWhereItWas) {
    const std::string timeline = "{\"t\":1.0,\"type\":\"pause\"}\n{\"t\":2.0,\"type\":\"resume\"}\n";
    LevelRun paused({}, false, timeline);
    ASSERT_TRUE(paused.started);
    std::size_t pauseStart = 0, pauseEnd = 0;
    // The callback runs a frame of its own to see the pause state on both sides of it, and
    // RunUntil then runs another, so each turn moves the clock by two frames.
    paused.RunUntil(3.5, [&] {
        // Taken before the frame runs, so it is the index of the first sample that frame will
        // write.
        const std::size_t at = static_cast<std::size_t>(paused.Audio().SamplesRendered());
        const bool was = paused.session->GetWorld().IsApplicationPaused();
        paused.session->Frame(kFrame);
        const bool is = paused.session->GetWorld().IsApplicationPaused();
        if (!was && is) pauseStart = at;
        if (was && !is) pauseEnd = at;
    });
    std::vector<std::int16_t> mix = paused.Finish();
    ASSERT_GT(pauseStart, 0u);
    // The timeline asks for 60 frames of pause; 50 frames, or 36750 samples, are enough to pass.
    ASSERT_GT(pauseEnd, pauseStart + 50 * kFrameSamples) << "the pause did not last about a second";

    LevelRun steady({});
    ASSERT_TRUE(steady.started);
    steady.RunUntil(3.5);
    std::vector<std::int16_t> reference = steady.Finish();
    // Equal lengths show that the paused frames were written as samples too, and keep the shifted
    // comparison below inside the reference.
    ASSERT_EQ(mix.size(), reference.size());

    EXPECT_GT(Rms({mix.begin(), mix.begin() + static_cast<long>(pauseStart)}), 100.0) << "no music before the pause";
    EXPECT_TRUE(std::all_of(mix.begin() + static_cast<long>(pauseStart), mix.begin() + static_cast<long>(pauseEnd),
                            [](std::int16_t sample) { return sample == 0; }))
        << "the paused stretch is not silent";
    // After the resume the music goes on from where the pause cut it: the
    // same samples as the run that never paused, shifted by the pause.
    const std::size_t heard = mix.size() - pauseEnd;
    // With a pause from sample 44100 to 88200 in a mix of 154350, the last 66150 samples are
    // compared with the reference from 44100 on. The reference's final second is then left unread.
    EXPECT_TRUE(std::equal(mix.begin() + static_cast<long>(pauseEnd), mix.end(),
                           reference.begin() + static_cast<long>(pauseStart)))
        << "the " << heard << " samples after the resume are not the music that followed the pause";
}

TEST(AudioOut, WithSoundSwitchedOffTheEffectsAreSilentWhileTheMusicPlays) {
    int landed = 0;
    // Each call plays a fresh level and destroys it on return, so no two sessions exist at once.
    // The landing counter outlives them and adds up across calls.
    auto run = [&](LevelSettings settings, bool autopilot) {
        LevelRun level(settings, autopilot);
        EXPECT_TRUE(level.started);
        Items::Inventory::instance->ItemAddedEvent.AddListener([&](Items::TypeItems, int) { ++landed; });
        level.RunUntil(10);
        return level.Finish();
    };
    const std::vector<std::int16_t> musicOnly = run({.sound = false}, false);
    // Drops whatever the first run counted, so that the check below speaks for the autopilot's run
    // alone.
    landed = 0;
    const std::vector<std::int16_t> mutedPlay = run({.sound = false}, true);
    EXPECT_GT(landed, 0) << "the autopilot did nothing that sounds";
    EXPECT_GT(Rms(musicOnly), 100.0) << "no music";
    // Exact equality is possible because both runs have the same length and the same music; a
    // single audible effect would break it.
    EXPECT_TRUE(mutedPlay == musicOnly) << "effects were heard with the sound off";
    // The counterpart that gives the check above its meaning: the same play does change the mix
    // once sound is on.
    EXPECT_FALSE(run({.sound = true}, true) == musicOnly) << "with the sound on, the same play is not heard at all";
}

TEST(AudioOut, FortyLandingsAndFifteenCoinsInOneSecondNeverClip) {
    LevelRun level({});
    ASSERT_TRUE(level.started);
    level.RunUntil(1);
    // Marks where the burst begins, so that the peak is not taken from the music of the first
    // second.
    const std::size_t burstStart = static_cast<std::size_t>(level.Audio().SamplesRendered());
    ASSERT_TRUE(CoinsManager::instance);
    CoinsManager::instance->InChest(&Items::Inventory::instance->GetGameObject(), 15, true);
    int frame = 0;
    level.RunUntil(2, [&] {
        // One arrow per frame for the first 40 frames, which spreads the landings over about two
        // thirds of a second while the coins are under way.
        if (frame < 40) Items::Inventory::instance->AddArrow(1, 1, Items::TypeItems::Arrow);
        ++frame;
    });
    level.RunUntil(3);
    std::vector<std::int16_t> mix = level.Finish();
    // Without samples after the burst's start, max_element would return the end iterator, which
    // must not be dereferenced.
    ASSERT_GT(mix.size(), burstStart);
    // The samples widen to int before abs, so even -32768 has a valid magnitude.
    const auto loudest = std::max_element(mix.begin() + static_cast<long>(burstStart), mix.end(),
                                          [](std::int16_t a, std::int16_t b) { return std::abs(a) < std::abs(b); });
    const int peak = std::abs(static_cast<int>(*loudest));
    // Rounded up to allow for the step to whole samples: a ceiling of 0.9, for instance, would
    // give 29490.3 and allow 29491.
    EXPECT_LE(peak, static_cast<int>(std::ceil(Engine::kMixCeiling * 32767))) << "the burst clipped";
    // About a quarter of full scale, so a mix that stays low because the burst is missing does not
    // pass.
    EXPECT_GT(peak, 8000) << "the burst was not heard";
}

TEST(AudioOut, EveryClipIsMadeAtLoadShortUnlessItIsMusicAndTheAutopilotsPlayHearsTheLevelsMoments) {
    LevelRun level({}, true);
    ASSERT_TRUE(level.started);
    // The pointers are collected once and used again after Finish, which works while the level
    // object is in scope.
    std::vector<Engine::SoundClip*> clips =
        level.session->GetWorld().System<Engine::AssetStore>().AllOf<Engine::SoundClip>();
    ASSERT_GE(clips.size(), 20u);
    for (const Engine::SoundClip* clip : clips) {
        SCOPED_TRACE(clip->GetName());
        EXPECT_FALSE(clip->Samples().empty());
        // The loop flag decides which limit holds: looping clips must last over 4 seconds, the
        // others under 1.2.
        if (clip->Loop()) EXPECT_GT(clip->Seconds(), 4.0f) << "a loop this short would wear on the player";
        else EXPECT_LT(clip->Seconds(), 1.2f) << "a moment's sound should be short";
    }
    // Six minutes of play, or 21600 frames, give the autopilot time to reach the moments listed
    // below.
    level.RunUntil(360);
    level.Finish();
    std::string played;
    // Lists every clip with its play count, so that a failure shows what did sound.
    for (const Engine::SoundClip* clip : clips) played += clip->GetName() + " " + std::to_string(clip->Plays()) + "\n";
    for (const char* moment :
         {"CampMusic", "GeneratorHopSound", "ItemLandSound", "ArrowShotSound", "HitSound", "EnemyDownSound",
          "ChestOpenSound", "ChestPickUpSound", "ChestDeliveredSound", "CoinTickSound", "TutorialGoalSound",
          "FootstepSound", "PurchaseSound", "SwordThrowSound"}) {
        const auto found = std::find_if(clips.begin(), clips.end(),
                                        [&](const Engine::SoundClip* clip) { return clip->GetName() == moment; });
        // Checked before the iterator is dereferenced; a clip missing from the level ends the test
        // here with its name.
        ASSERT_NE(found, clips.end()) << moment;
        EXPECT_GT((*found)->Plays(), 0u) << moment << " never played; the plays:\n" << played;
    }
}

// The moments the autopilot's first minutes do not reach, each brought about
// on the shipped level through the game's own entry points.
TEST(AudioOut, AGateAMinesPayoutTheAdvertsRewardAGuardsSectionAndARefusedPurchaseEachSound) {
    LevelRun level({}, false);
    ASSERT_TRUE(level.started);
    Engine::World& world = level.session->GetWorld();
    Engine::Scene& scene = *world.ActiveScene();
    auto& assets = world.System<Engine::AssetStore>();
    // A clip that is not found counts as 0 plays, so the checks for more than 0 also prove that it
    // exists.
    auto plays = [&](const char* clip) {
        const auto* found = assets.Find<Engine::SoundClip>(clip);
        return found ? found->Plays() : 0;
    };
    Engine::GameObject& hero = Items::Inventory::instance->GetGameObject();
    Cash* cash = assets.Find<Cash>("Cash");
    ASSERT_TRUE(cash);
    level.RunUntil(0.5);

    // Taps on the smith's lines with no cash: refused, each of the three; the
    // hire and build pads, which the hero walks into, say nothing when refused.
    cash->amount(0);
    for (Trade::Trader* trader : world.FindComponents<Trade::Trader>(scene)) trader->Trade(true);
    level.RunUntil(0.6);
    EXPECT_EQ(plays("RefusedSound"), 3u);
    EXPECT_EQ(plays("PurchaseSound"), 0u);

    // Enough cash for the gate and the mine that follow; at 0 they would be refused like the
    // purchases above.
    cash->amount(1000000);
    std::vector<Gate*> gates = world.FindComponents<Gate>(scene);
    ASSERT_FALSE(gates.empty());
    gates.front()->OnTriggerEnter(hero);
    std::vector<GeneratorGold*> mines = world.FindComponents<GeneratorGold>(scene);
    ASSERT_FALSE(mines.empty());
    mines.front()->OnTriggerEnter(hero); // bought; its miner fills the stock
    // The second contact pays out what was mined in between, so it needs these seconds of mining
    // first.
    level.RunUntil(8);
    mines.front()->OnTriggerEnter(hero); // paid out
    std::vector<ADS::AdvertPanel*> panels = world.FindComponents<ADS::AdvertPanel>(scene);
    ASSERT_FALSE(panels.empty());
    panels.front()->GetGameObject().SetActive(true);
    panels.front()->Watch();
    std::vector<BossHealth*> guards = world.FindComponents<BossHealth>(scene);
    ASSERT_FALSE(guards.empty());
    const HealthBoss& section = guards.front()->healths.front();
    // Copied before the hits, so the loop's bound stays fixed whatever the damage does to the
    // section.
    const int hitPoints = section.hitPoints;
    // One point per hit, with the section's own item type, until its starting points are used up.
    for (int hit = 0; hit < hitPoints; ++hit) guards.front()->TakeDamage(1, section.typeItems);
    // Five more seconds let the sounds that these calls set off be played before they are counted.
    level.RunUntil(13);
    level.Finish();
    EXPECT_GT(plays("GateOpenSound"), 0u);
    EXPECT_GT(plays("MinePayoutSound"), 0u);
    EXPECT_GT(plays("AdvertRewardSound"), 0u);
    EXPECT_GT(plays("BossSectionDownSound"), 0u);
    EXPECT_GT(plays("HitSound"), 0u);
}
