/*
 * Makes scratch folders that are deleted at normal process exit, and replays corpus files by
 * calling the libFuzzer entry points directly. The folders collect in one process-wide list that
 * the exit handler walks. A replay gathers and sorts its files, initializes the target once, then
 * feeds it one file after another.
 */
#include "fuzz/FuzzSupport.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***);
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace FuzzSupport {

namespace fs = std::filesystem;

namespace {
std::vector<fs::path>& FoldersToRemove() {
    static std::vector<fs::path> folders;
    return folders;
}
void RemoveFolders() {
    std::error_code ignored;
    for (const fs::path& folder : FoldersToRemove()) fs::remove_all(folder, ignored);
}
} // namespace

fs::path ScratchFolder(const char* name) {
    fs::path base = fs::is_directory("/dev/shm") ? "/dev/shm" : fs::temp_directory_path();
    std::string pattern = (base / (std::string(name) + "-XXXXXX")).string();
    // mkdtemp replaces the six X in place, so the pattern becomes the new folder's path.
    if (!::mkdtemp(pattern.data())) std::abort();
    // Registered once, with the first folder. Calling FoldersToRemove() before atexit also
    // constructs the list first, so it is destroyed only after RemoveFolders has run.
    if (FoldersToRemove().empty()) std::atexit(RemoveFolders);
    FoldersToRemove().push_back(pattern);
    return pattern;
}

int ReplayCorpus(const char* tool, int count, char** arguments) {
    std::vector<fs::path> files;
    for (int i = 0; i < count; ++i) {
        fs::path given = arguments[i];
        if (fs::is_directory(given)) {
            for (auto& entry : fs::directory_iterator(given))
                if (entry.is_regular_file()) files.push_back(entry.path());
        } else {
            files.push_back(given);
        }
    }
    // Directory iteration has no specified order; sorting makes replays repeatable.
    std::sort(files.begin(), files.end());
    if (files.empty()) {
        std::fprintf(stderr, "%s: no files to replay\n", tool);
        return 1;
    }
    LLVMFuzzerInitialize(nullptr, nullptr);
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    }
    std::printf("%s: replayed %zu files\n", tool, files.size());
    return 0;
}

} // namespace FuzzSupport
