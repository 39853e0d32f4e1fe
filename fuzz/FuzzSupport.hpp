#pragma once
// What the fuzz targets and their corpus tools share: a scratch folder for
// the files a target rewrites, and the replay of a corpus without libFuzzer,
// so that every build's tests run the seed inputs (and any crash found since).
#include <filesystem>

namespace FuzzSupport {

// A fresh folder named after `name`, in memory-backed storage when there is
// some (targets rewrite a file per input); removed when the process exits.
std::filesystem::path ScratchFolder(const char* name);

// Feeds every file named in `arguments` (or found in a folder named there)
// to LLVMFuzzerTestOneInput, in name order. `tool` names the caller in its messages.
int ReplayCorpus(const char* tool, int count, char** arguments);

} // namespace FuzzSupport
