// The sound's cost. The busiest moment: the shipped level with its mix going
// to a stand-in for the device, and every frame the sounds of the peak
// frame's events (landings, hops at all four generators, hits, shots, coins,
// clouds, footsteps) over the camp's music, so that every voice is busy and
// the limits steal all the time; only the plays and the frame's mix are
// timed, with their allocations counted. And the clips' synthesis at load.
#include "bench/support/AllocationCounter.hpp"
#include "bench/support/CampSession.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Scene.hpp"
#include "engine/scene/AssetStore.hpp"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60;

// Takes the mix as a device would, keeping nothing.
class DeviceStandIn : public Engine::AudioSink {
public:
    void Write(std::span<const std::int16_t> samples) override {
        taken += samples.size();
        benchmark::DoNotOptimize(samples.data());
    }
    std::uint64_t taken = 0;
};

struct PeakEvent {
    const char* clip;
    int count;
};
// One frame at the level's busiest, as sounds.
constexpr PeakEvent kPeakFrame[] = {{"ItemLandSound", 2},  {"GeneratorHopSound", 4}, {"HitSound", 3},
                                    {"ArrowShotSound", 1}, {"SwordThrowSound", 1},   {"CoinTickSound", 3},
                                    {"EnemyDownSound", 2}, {"FootstepSound", 1}};

void BM_AudioPeakFrame(benchmark::State& state) {
    Bench::CampSession camp;
    if (!camp.error.empty()) {
        state.SkipWithError(camp.error.c_str());
        return;
    }
    Engine::World& world = camp.World();
    Engine::AudioSystem& audio = world.System<Engine::AudioSystem>();
    audio.AddOutput(std::make_unique<DeviceStandIn>());
    // The level's own sources: the music (started again, now that there is a mix) and the rest for the events.
    std::vector<Engine::AudioSource*> sources;
    for (Engine::AudioSource* source : world.FindComponents<Engine::AudioSource>(*world.ActiveScene(), false)) {
        if (source->Loop()) source->Play();
        else sources.push_back(source);
    }
    auto& assets = world.System<Engine::AssetStore>();
    struct Play {
        Engine::AudioSource* source;
        Engine::Ref<Engine::SoundClip> clip;
    };
    std::vector<Play> plays;
    for (const PeakEvent& event : kPeakFrame) {
        auto* clip = assets.Find<Engine::SoundClip>(event.clip);
        if (!clip || sources.empty()) {
            state.SkipWithError((std::string("no clip ") + event.clip).c_str());
            return;
        }
        for (int i = 0; i < event.count; ++i) plays.push_back({sources[plays.size() % sources.size()], clip});
    }
    auto frame = [&] {
        for (const Play& play : plays) play.source->PlayClip(play.clip);
        audio.Render(kFrame);
    };
    for (int i = 0; i < 120; ++i) frame();

    std::uint64_t allocations = 0, frames = 0;
    for (auto _ : state) {
        const std::uint64_t before = Bench::AllocationCount();
        const auto start = std::chrono::steady_clock::now();
        {
            Bench::AllocationTraceScope trace;
            frame();
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        allocations += Bench::AllocationCount() - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["voices_busy"] = audio.Mixer().PlayingCount();
    state.counters["voice_limit"] = audio.Mixer().VoiceLimit();
    state.counters["plays_per_frame"] = static_cast<double>(plays.size());
}
BENCHMARK(BM_AudioPeakFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Every clip of the game synthesised as at load; each clip's milliseconds as a counter.
void BM_SynthesiseEveryClip(benchmark::State& state) {
    Bench::CampSession camp;
    if (!camp.error.empty()) {
        state.SkipWithError(camp.error.c_str());
        return;
    }
    std::vector<Engine::SoundClip*> clips = camp.World().System<Engine::AssetStore>().AllOf<Engine::SoundClip>();
    std::vector<double> seconds(clips.size(), 0);
    std::int64_t rounds = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < clips.size(); ++i) {
            const auto start = std::chrono::steady_clock::now();
            clips[i]->OnEnable();
            seconds[i] += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        ++rounds;
    }
    double total = 0;
    for (std::size_t i = 0; i < clips.size(); ++i) {
        state.counters[clips[i]->GetName() + "_ms"] = 1000 * seconds[i] / static_cast<double>(rounds);
        total += seconds[i];
    }
    state.counters["clips"] = static_cast<double>(clips.size());
    state.counters["all_ms"] = 1000 * total / static_cast<double>(rounds);
}
BENCHMARK(BM_SynthesiseEveryClip)->Unit(benchmark::kMillisecond);

} // namespace
