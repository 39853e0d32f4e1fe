// libFuzzer target: arbitrary bytes as the save file, through DeserializeData
// and through the save manager's Initialize. Build and run: scripts/fuzz.
#include "engine/base/Log.hpp"
#include "fuzz/FuzzSupport.hpp"
#include "fuzz/SaveFileHarness.hpp"

#include <cstdlib>

namespace {
SaveFileFuzz::Harness* harness = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::Log::SetStandardErrorEnabled(false);
    harness = new SaveFileFuzz::Harness(FuzzSupport::ScratchFolder("save-file-fuzz"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> bytes(data, data + size);
    try {
        auto [headers, body] = Game::SaveLoadSystem::SaveManager::DeserializeData(bytes);
        // What was read writes back to the same header text.
        std::vector<std::uint8_t> again = Game::SaveLoadSystem::SaveManager::EncodeSaveFile(headers, body);
        if (Game::SaveLoadSystem::SaveManager::DeserializeData(again).first != headers) std::abort();
    } catch (const Game::SaveLoadSystem::SaveFileError&) {}
    if (!harness->LoadAndCheck(bytes)) std::abort();
    return 0;
}
