// The settings store with many keys: reading the file at start and a save's
// flush after one value changed. Both grow linearly with the keys (a store of
// 40,000 keys took seconds when every key was looked up by a scan).
#include "engine/base/SettingsStore.hpp"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// A settings file of `count` keys in a folder of its own, in memory when possible.
struct SettingsFile {
    std::filesystem::path folder;
    std::filesystem::path file;

    explicit SettingsFile(int count) {
        std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
        std::string pattern = (base / "settings-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data())) folder = pattern;
        file = folder / "settings.json";
        std::ofstream out(file);
        out << "{";
        for (int i = 0; i < count; ++i) out << (i ? "," : "") << "\"key" << i << "\":" << i;
        out << "}";
    }
    ~SettingsFile() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

void BM_SettingsLoad(benchmark::State& state) {
    SettingsFile settings(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Engine::SettingsStore store(settings.file);
        store.Load();
        benchmark::DoNotOptimize(store.GetInt("key0"));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SettingsLoad)
    ->RangeMultiplier(4)
    ->Range(625, 40000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

void BM_SettingsFlushAfterOneChange(benchmark::State& state) {
    SettingsFile settings(static_cast<int>(state.range(0)));
    Engine::SettingsStore store(settings.file);
    store.Load();
    int scene = 0;
    for (auto _ : state) {
        store.SetInt("Scene", ++scene);
        store.Flush();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SettingsFlushAfterOneChange)
    ->RangeMultiplier(4)
    ->Range(625, 40000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

} // namespace
