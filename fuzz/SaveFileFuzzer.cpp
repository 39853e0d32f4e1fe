// libFuzzer target: arbitrary bytes as the save file, through DeserializeData
// and through the save manager's Initialize. Build and run: scripts/fuzz.
#include "engine/core/Log.hpp"
#include "fuzz/SaveFileHarness.hpp"

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {
SaveFileFuzz::Harness* harness = nullptr;
std::filesystem::path folder;

void RemoveFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::Log::SetStandardErrorEnabled(false);
    // The save file is rewritten for every input: memory-backed storage when there is some.
    std::filesystem::path base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    std::string pattern = (base / "save-file-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    folder = pattern;
    std::atexit(RemoveFolder);
    harness = new SaveFileFuzz::Harness(folder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> bytes(data, data + size);
    try {
        auto [headers, body] = Game::SaveLoadSystem::SaveManager::DeserializeData(bytes);
        // What was read writes back to the same header text.
        std::vector<std::uint8_t> again = Game::SaveLoadSystem::SaveManager::EncodeSaveFile(headers, body);
        if (Game::SaveLoadSystem::SaveManager::DeserializeData(again).first != headers) std::abort();
    } catch (const Game::SaveLoadSystem::SaveFileError&) {
    }
    if (!harness->LoadAndCheck(bytes)) std::abort();
    return 0;
}
