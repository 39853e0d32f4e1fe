// libFuzzer target: arbitrary bytes as settings.json, through the settings
// store's load, a write of one value and a reload. Build and run:
// scripts/fuzz settings.
#include "engine/base/Log.hpp"
#include "engine/base/Files.hpp"
#include "engine/base/SettingsStore.hpp"
#include "fuzz/FuzzSupport.hpp"

#include <cstdlib>
#include <limits>
#include <optional>

namespace {
std::filesystem::path folder;

// A fault the fuzzer reports: abort, so that libFuzzer keeps the input.
void Check(bool holds) {
    if (!holds) std::abort();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::Log::SetStandardErrorEnabled(false);
    folder = FuzzSupport::ScratchFolder("settings-store-fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    for (auto& entry : std::filesystem::directory_iterator(folder)) std::filesystem::remove_all(entry.path());
    const std::filesystem::path file = folder / "settings.json";
    Check(Engine::Files::WriteAllBytes(file, {data, size}));

    Engine::SettingsStore store(file);
    store.Load();
    const bool damaged = store.LoadedDamagedFile();
    std::optional<std::int32_t> scene = store.GetInt("Scene");
    Check(!damaged || !scene);
    // A flush without a change leaves the file as it is, damaged or not.
    Check(store.Flush());
    Check(Engine::Files::ReadAllBytes(file).ValueOr({}) == std::vector<std::uint8_t>(data, data + size));

    // One value written: the file reads back, whole, as what the store holds.
    store.SetInt("Scene", scene.value_or(0) + (scene == std::numeric_limits<std::int32_t>::max() ? -1 : 1));
    Check(store.Flush());
    Check(!damaged || std::filesystem::exists(folder / "settings.json.damaged"));
    std::vector<std::uint8_t> written = Engine::Files::ReadAllBytes(file).ValueOr({});
    Engine::SettingsStore reloaded(file);
    reloaded.Load();
    Check(!reloaded.LoadedDamagedFile());
    Check(reloaded.GetInt("Scene") == store.GetInt("Scene"));
    reloaded.SetInt("Scene", *store.GetInt("Scene"));
    Check(reloaded.Flush());
    Check(Engine::Files::ReadAllBytes(file).ValueOr({}) == written);
    return 0;
}
