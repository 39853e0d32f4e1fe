// libFuzzer target: arbitrary bytes as an input timeline (--input FILE),
// through the reader. A timeline that reads is formatted line by line as a
// recording writes it and read again: it must come back event for event, and
// format to the same text. One that does not read is refused with a message
// naming the file and the line. Build and run: scripts/fuzz timeline.
#include "app/input/InputTimeline.hpp"

#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// A fault the fuzzer reports: abort, so that libFuzzer keeps the input.
void Check(bool holds) {
    if (!holds) std::abort();
}

bool SameEvent(const App::TimelineEvent& a, const App::TimelineEvent& b) {
    return a.time == b.time && a.type == b.type && a.position == b.position && a.key == b.key;
}

std::string Formatted(const App::InputTimeline& timeline) {
    std::string text;
    for (const App::TimelineEvent& event : timeline.Events()) text += App::InputTimeline::Format(event) + "\n";
    return text;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto parsed = App::InputTimeline::Parse(text, "fuzzed.jsonl");
    if (auto* error = std::get_if<App::TimelineError>(&parsed)) {
        Check(error->message.starts_with("fuzzed.jsonl:"));
        Check(!error->notAFile);
        return 0;
    }
    const App::InputTimeline& timeline = std::get<App::InputTimeline>(parsed);
    const std::string formatted = Formatted(timeline);
    auto again = App::InputTimeline::Parse(formatted, "formatted.jsonl");
    Check(std::holds_alternative<App::InputTimeline>(again));
    const App::InputTimeline& back = std::get<App::InputTimeline>(again);
    Check(back.Events().size() == timeline.Events().size());
    for (std::size_t i = 0; i < back.Events().size(); ++i) Check(SameEvent(back.Events()[i], timeline.Events()[i]));
    Check(Formatted(back) == formatted);
    return 0;
}
