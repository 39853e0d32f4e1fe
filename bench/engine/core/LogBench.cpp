// A line of the debug log as the game writes it: Info lines such as an
// enemy's "ChooseOff" in play, and a repeated warning, each through a file
// sink (as game.log). Reports heap allocations per line after warm-up.
#include "bench/support/AllocationCounter.hpp"
#include "engine/base/Log.hpp"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

namespace {

void BM_LogLine(benchmark::State& state) {
    const bool warning = state.range(0) == 1;
    auto path = std::filesystem::temp_directory_path() / ("log-bench-" + std::to_string(::getpid()) + ".log");
    Engine::Log::SetStandardErrorEnabled(false);
    auto file = std::make_shared<Engine::FileSink>(path.string());
    Engine::Log::AddSink(file);
    const char* line = warning ? "the save folder is slow to answer (a warning that repeats)"
                               : "ChooseOff: the enemy is no longer anybody's target";
    auto write = [&] { Engine::Log::Write(warning ? Engine::LogLevel::Warning : Engine::LogLevel::Info, line); };
    for (int i = 0; i < 100; ++i) write();
    Bench::AllocationScope allocations;
    for (auto _ : state) write();
    state.counters["allocs_per_line"] =
        static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
    Engine::Log::RemoveSink(file);
    Engine::Log::SetStandardErrorEnabled(true);
    file.reset();
    std::filesystem::remove(path);
    state.SetLabel(warning ? "repeated warning, folded" : "info line");
}
BENCHMARK(BM_LogLine)->Arg(0)->Arg(1);

} // namespace
