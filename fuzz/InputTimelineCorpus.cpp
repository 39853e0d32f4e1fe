// Without libFuzzer: replays timelines through the fuzz target (the corpus
// test of every build), or writes the seed corpus with the timeline's own
// formatting (as --record writes it) beside hand-written and damaged lines.
//
//   input_timeline_corpus replay FILE_OR_FOLDER...
//   input_timeline_corpus write FOLDER
#include "app/input/InputTimeline.hpp"
#include "fuzz/FuzzSupport.hpp"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using App::TimelineEvent;
using App::TimelineEventType;

// Binary mode writes the bytes as given, so the mix of "\n" and "\r\n" in the hand-written file is
// the same on every platform. The temporary stream closes at the end of the statement.
void WriteFile(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Puts one newline after each formatted event, the last included; no events give an empty text.
std::string Recorded(const std::vector<TimelineEvent>& events) {
    std::string text;
    for (const TimelineEvent& event : events) text += App::InputTimeline::Format(event) + "\n";
    return text;
}

// This helper and the two below fill the members their kind of event does not use with a zero
// position or KeyCode::None.
TimelineEvent Pointer(double time, TimelineEventType type, float x, float y) {
    return {time, type, {x, y}, Engine::KeyCode::None};
}

TimelineEvent Key(double time, TimelineEventType type, Engine::KeyCode key) { return {time, type, {0, 0}, key}; }

TimelineEvent Plain(double time, TimelineEventType type) { return {time, type, {0, 0}, Engine::KeyCode::None}; }

int Write(const fs::path& folder) {
    // Also makes missing parent folders and accepts a folder that is already there; files of the
    // same names are overwritten.
    fs::create_directories(folder);
    WriteFile(folder / "every-kind.jsonl",
              Recorded({Pointer(0.5, TimelineEventType::PointerDown, 640, 360),
                        Pointer(0.6, TimelineEventType::PointerMove, 640.5f, 480.25f),
                        Pointer(2, TimelineEventType::PointerUp, 640, 480),
                        Key(2.5, TimelineEventType::KeyDown, Engine::KeyCode::W),
                        Key(3, TimelineEventType::KeyUp, Engine::KeyCode::W), Plain(4, TimelineEventType::Pause),
                        Plain(4.5, TimelineEventType::Resume), Plain(9, TimelineEventType::Quit)}));
    std::vector<TimelineEvent> keys;
    // Each name must be one that KeyFromName knows, because its result is dereferenced at once.
    // All the events share the time 1/3, which has no finite decimal form and so exercises how
    // times are written.
    for (const char* name :
         {"A", "Q", "R", "E", "Z", "UpArrow", "DownArrow", "LeftArrow", "RightArrow", "Escape", "Space", "Return"})
        keys.push_back(Key(1.0 / 3, TimelineEventType::KeyDown, *App::KeyFromName(name)));
    WriteFile(folder / "every-key.jsonl", Recorded(keys));
    // Times run from 0 to 1e300 in rising order, with coordinates of both signs, a negative zero
    // and a value close to zero.
    WriteFile(folder / "extremes.jsonl",
              Recorded({Pointer(0, TimelineEventType::PointerDown, -100000, 100000),
                        Pointer(1e-300, TimelineEventType::PointerMove, 0.1f, -0.0f),
                        Pointer(86400.000001, TimelineEventType::PointerUp, 99999.99f, 1e-30f),
                        Plain(1e300, TimelineEventType::Quit)}));
    std::vector<TimelineEvent> drag;
    // One press and 199 moves, a sixtieth of a second apart. The last, at i = 199, lies at x
    // 1336.5 and y 111.25, and no release follows.
    for (int i = 0; i < 200; ++i)
        drag.push_back(Pointer(i / 60.0, i == 0 ? TimelineEventType::PointerDown : TimelineEventType::PointerMove,
                               640 + 3.5f * i, 360 - 1.25f * i));
    WriteFile(folder / "long-drag.jsonl", Recorded(drag));
    // Hand-written lines as people write them, and lines the reader refuses.
    WriteFile(folder / "hand-written.jsonl",
              "\n  {\"type\": \"key_down\", \"key\": \"w\", \"t\": 1}\r\n\t\n{ \"t\" : 2e0 , \"type\" : "
              "\"pause\" }\n"
              "{\"t\":2,\"type\":\"resume\",\"t\":3}\n{\"t\":18446744073709551615,\"type\":\"quit\"}");
    // Puts arrays nested four deep where a coordinate would be a number.
    WriteFile(folder / "refused-nested.jsonl", "{\"t\":0.1,\"type\":\"pause\",\"x\":[[[[1]]]]}\n");
    // Both lines are well formed; the fault is the time going back from 2 to 1.
    WriteFile(folder / "refused-order.jsonl", "{\"t\":2,\"type\":\"pause\"}\n{\"t\":1,\"type\":\"resume\"}\n");
    // Breaks off inside the last number, with no closing brace or newline, like a recording cut
    // short.
    WriteFile(folder / "refused-torn.jsonl", "{\"t\":0.5,\"type\":\"pointer_down\",\"x\":640,\"y\":36");
    // 1e39 fits a double but is beyond the largest float, about 3.4e38.
    WriteFile(folder / "refused-far-pointer.jsonl", "{\"t\":0.5,\"type\":\"pointer_down\",\"x\":1e39,\"y\":0}\n");
    WriteFile(folder / "refused-unknown.jsonl", "{\"t\":0.5,\"type\":\"tap\",\"finger\":2}\n");
    std::printf("wrote the seed corpus to %s\n", folder.string().c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // Replay takes one path or more, and passes on what follows the program name and the mode
    // word; write takes exactly one folder. Everything else ends in the usage text and exit code
    // 2.
    if (argc >= 3 && std::strcmp(argv[1], "replay") == 0)
        return FuzzSupport::ReplayCorpus("input_timeline_corpus", argc - 2, argv + 2);
    if (argc == 3 && std::strcmp(argv[1], "write") == 0) return Write(argv[2]);
    std::fprintf(stderr,
                 "usage: input_timeline_corpus replay FILE_OR_FOLDER... | input_timeline_corpus write FOLDER\n");
    return 2;
}
