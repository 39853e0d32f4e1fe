// Without libFuzzer: replays save files through the fuzz target (the corpus
// test of every build), or writes the seed corpus with the game's own saving.
//
//   save_file_corpus replay FILE_OR_FOLDER...
//   save_file_corpus write FOLDER
#include "engine/base/Log.hpp"
#include "fuzz/FuzzSupport.hpp"
#include "fuzz/SaveFileHarness.hpp"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::vector<std::uint8_t> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Saves the harness's registry and takes the file the game wrote.
std::vector<std::uint8_t> Save(SaveFileFuzz::Harness& harness) {
    harness.Manager().SerializeData();
    return ReadFile(harness.SaveFile());
}

int Write(const fs::path& folder) {
    Engine::Log::SetStandardErrorEnabled(false);
    fs::create_directories(folder);
    std::string scratch = (fs::temp_directory_path() / "save-file-corpus-XXXXXX").string();
    if (!::mkdtemp(scratch.data())) return 1;
    {
        SaveFileFuzz::Harness harness(scratch);
        WriteFile(folder / "empty.data", Save(harness));

        harness.Example().LoadData(R"({"savingStuff":250})");
        WriteFile(folder / "one-record.data", Save(harness));

        harness.Gate().Set(true);
        harness.StatsTable().Set({true, {1.5f, 3.5f, 1.25f}});
        harness.EnemyCounts().Set({{4, 0, 2}, false});
        std::vector<std::uint8_t> all = Save(harness);
        WriteFile(folder / "every-kind.data", all);

        harness.Example().LoadData(R"({"savingStuff":-2147483648})");
        harness.Gate().Set(false);
        harness.StatsTable().Set({false, {0.1f, -0.0f, std::numeric_limits<float>::max()}});
        harness.EnemyCounts().Set({{}, true});
        WriteFile(folder / "extremes.data", Save(harness));

        std::vector<std::int32_t> counts;
        for (int i = 0; i < 300; ++i) counts.push_back(i * 7919 % 1000 - 500);
        harness.EnemyCounts().Set({counts, true});
        WriteFile(folder / "long-list.data", Save(harness));

        // Damaged copies of a real file: cut in the body, and cut in the header.
        WriteFile(folder / "damaged-cut-body.data", {all.begin(), all.end() - 20});
        WriteFile(folder / "damaged-cut-header.data", {all.begin(), all.begin() + 40});
    }
    fs::remove_all(scratch);
    std::printf("wrote the seed corpus to %s\n", folder.string().c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "replay") == 0)
        return FuzzSupport::ReplayCorpus("save_file_corpus", argc - 2, argv + 2);
    if (argc == 3 && std::strcmp(argv[1], "write") == 0) return Write(argv[2]);
    std::fprintf(stderr, "usage: save_file_corpus replay FILE_OR_FOLDER... | save_file_corpus write FOLDER\n");
    return 2;
}
