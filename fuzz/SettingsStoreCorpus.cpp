// Without libFuzzer: replays settings files through the fuzz target (the
// corpus test of every build), or writes the seed corpus with the store itself.
//
//   settings_store_corpus replay FILE_OR_FOLDER...
//   settings_store_corpus write FOLDER
#include "engine/base/Log.hpp"
#include "engine/base/SettingsStore.hpp"
#include "fuzz/FuzzSupport.hpp"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

void WriteFile(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

int Write(const fs::path& folder) {
    Engine::Log::SetStandardErrorEnabled(false);
    fs::create_directories(folder);
    const fs::path scratch = FuzzSupport::ScratchFolder("settings-store-corpus");
    // Each call builds one seed file: a new store on the shared scratch path takes the values,
    // Flush writes them, and the result is copied out under `name`.
    auto save = [&](const char* name, const std::vector<std::pair<std::string, std::int32_t>>& values) {
        Engine::SettingsStore store(scratch / "settings.json");
        store.Load();
        for (auto& [key, value] : values) store.SetInt(key, value);
        store.Flush();
        // Overwriting lets the corpus be written again into the same folder; without the option
        // copy_file throws on a name that is already there.
        fs::copy_file(scratch / "settings.json", folder / name, fs::copy_options::overwrite_existing);
        // The next call loads the same path, so a file left here would carry its keys into the
        // following seeds.
        fs::remove(scratch / "settings.json");
    };
    save("scene.json", {{"Scene", 1}});
    save("extremes.json", {{"Scene", std::numeric_limits<std::int32_t>::min()},
                           {"AllGame", std::numeric_limits<std::int32_t>::max()},
                           {"", 0}});
    // These keys hold characters that JSON must escape (quote, backslash, tab, newline) and a
    // two-byte UTF-8 letter.
    save("escaped-keys.json", {{"quote\" back\\slash", 2}, {"tab\tnew\nline", 3}, {"\xc3\xa9t\xc3\xa9", 4}});
    std::vector<std::pair<std::string, std::int32_t>> many;
    // Spreads the values over -500 to 499, both signs included: i = 1 gives 919 - 500 = 419, and i
    // = 0 gives -500.
    for (int i = 0; i < 50; ++i) many.emplace_back("key" + std::to_string(i), i * 7919 % 1000 - 500);
    save("many-keys.json", many);
    // Hand-written and damaged files as players' disks hold them.
    WriteFile(folder / "compact.json", "{\"Scene\":2,\"Scene\":3}");
    // Ends inside a key, with neither the string nor the object closed.
    WriteFile(folder / "damaged-torn.json", "{\n  \"Scene\": 1,\n  \"All");
    WriteFile(folder / "damaged-nested.json", "{\"Scene\": [[[[[[[[1]]]]]]]]}");
    // The number is 2^64 - 1, too wide for the store's 32-bit values.
    WriteFile(folder / "damaged-wide-number.json", "{\"Scene\": 18446744073709551615}");
    std::printf("wrote the seed corpus to %s\n", folder.string().c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "replay") == 0)
        return FuzzSupport::ReplayCorpus("settings_store_corpus", argc - 2, argv + 2);
    if (argc == 3 && std::strcmp(argv[1], "write") == 0) return Write(argv[2]);
    std::fprintf(stderr,
                 "usage: settings_store_corpus replay FILE_OR_FOLDER... | settings_store_corpus write FOLDER\n");
    return 2;
}
