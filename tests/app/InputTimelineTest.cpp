/*
 * Checks the input timeline, a text with one JSON event per line: reading it, handing out events
 * as time passes, writing events back as lines, and rejecting bad input. Parse returns either a
 * timeline or an error with a message. The tests of good input go through one helper that reports
 * such an error, and the test of bad input compares the whole message.
 */
#include "app/input/InputTimeline.hpp"

#include <gtest/gtest.h>

using App::InputTimeline;
using App::TimelineError;
using App::TimelineEventType;

namespace {
// A parse error is recorded as a failure without stopping the test, and an empty timeline comes
// back. Callers that index the events therefore assert their number first.
InputTimeline ParseOk(const std::string& text) {
    auto result = InputTimeline::Parse(text, "run.jsonl");
    if (auto* error = std::get_if<TimelineError>(&result)) ADD_FAILURE() << error->message;
    return std::get_if<InputTimeline>(&result) ? std::get<InputTimeline>(result) : InputTimeline{};
}
} // namespace

TEST(InputTimeline, ReadsEveryKindOfEventAndSkipsEmptyLines) {
    // Nine lines with one of them empty give eight events. The two keys share the time 1.5, which
    // is allowed: times may repeat but not go back.
    InputTimeline timeline = ParseOk(R"({"t":0.5,"type":"pointer_down","x":640,"y":360}

{"t":0.6,"type":"pointer_move","x":640.5,"y":480}
{"t":1,"type":"pointer_up","x":640,"y":480}
{"t":1.5,"type":"key_down","key":"W"}
{"t":1.5,"type":"key_up","key":"UpArrow"}
{"t":2,"type":"pause"}
{"t":2.5,"type":"resume"}
{"t":3,"type":"quit"}
)");
    ASSERT_EQ(timeline.Events().size(), 8u);
    EXPECT_EQ(timeline.Events()[1].type, TimelineEventType::PointerMove);
    // A fraction of a pixel has to survive the reading. 640.5 is exact in a float, so rounding
    // cannot hide a loss.
    EXPECT_FLOAT_EQ(timeline.Events()[1].position.x, 640.5f);
    EXPECT_EQ(timeline.Events()[3].key, Engine::KeyCode::W);
    EXPECT_EQ(timeline.Events()[4].key, Engine::KeyCode::UpArrow);
    EXPECT_EQ(timeline.Events()[7].type, TimelineEventType::Quit);
}

TEST(InputTimeline, HandsOutEventsOnceWhenTheirTimeIsReached) {
    InputTimeline timeline = ParseOk("{\"t\":0.1,\"type\":\"pause\"}\n{\"t\":0.1,\"type\":\"resume\"}\n"
                                     "{\"t\":0.3,\"type\":\"quit\"}\n");
    // At 0.05 nothing is due. At 0.1 both events come, as the limit is inclusive, and at 0.2
    // neither comes again. The quit at 0.3 keeps the timeline unfinished until a much later time
    // collects it.
    EXPECT_TRUE(timeline.TakeDue(0.05).empty());
    EXPECT_EQ(timeline.TakeDue(0.1).size(), 2u);
    EXPECT_TRUE(timeline.TakeDue(0.2).empty());
    EXPECT_FALSE(timeline.Finished());
    EXPECT_EQ(timeline.TakeDue(10).size(), 1u);
    EXPECT_TRUE(timeline.Finished());
}

TEST(InputTimeline, FormattedLinesReadBackAsTheSameEvents) {
    InputTimeline original = ParseOk(R"({"t":0.25,"type":"pointer_down","x":10,"y":20}
{"t":0.5,"type":"key_down","key":"R"}
{"t":0.75,"type":"quit"}
)");
    std::string text;
    // Format gives a line without its line break, so one is added to keep the events apart when
    // they are read again.
    for (auto& event : original.Events()) text += InputTimeline::Format(event) + "\n";
    InputTimeline copy = ParseOk(text);
    ASSERT_EQ(copy.Events().size(), original.Events().size());
    for (std::size_t i = 0; i < copy.Events().size(); ++i) {
        EXPECT_EQ(copy.Events()[i].type, original.Events()[i].type);
        // The times are quarters of a second, which binary and short decimal text both hold
        // exactly, so the way back loses nothing.
        EXPECT_DOUBLE_EQ(copy.Events()[i].time, original.Events()[i].time);
        EXPECT_EQ(copy.Events()[i].position, original.Events()[i].position);
        EXPECT_EQ(copy.Events()[i].key, original.Events()[i].key);
    }
}

TEST(InputTimeline, BadLinesNameTheFileAndTheLine) {
    struct Case {
        std::string text;
        std::string message;
    };
    // Line numbers count from 1 and name the offending line, so several rows put a good line
    // first. Of the two range rows, 1e300 does not fit in a float while -3e38 does, so the pixel
    // limit must hold by itself. The last row nests 100000 brackets, which could exhaust the stack
    // of a parser that recurses for each one; it has to end in an ordinary message.
    const std::vector<Case> cases = {
        {"{\"t\":1,\"type\":\"pause\"}\nnot json\n", "run.jsonl:2: not a JSON object"},
        {"{\"type\":\"pause\"}\n", "run.jsonl:1: \"t\" must be a number of seconds"},
        {"{\"t\":-1,\"type\":\"pause\"}\n", "run.jsonl:1: \"t\" must not be negative"},
        {"{\"t\":2,\"type\":\"pause\"}\n{\"t\":1,\"type\":\"resume\"}\n", "run.jsonl:2: events must be in time order"},
        {"{\"t\":1,\"type\":\"jump\"}\n", "run.jsonl:1: unknown event type \"jump\""},
        {"{\"t\":1,\"type\":\"pointer_down\",\"x\":3}\n", "run.jsonl:1: a pointer event needs numbers \"x\" and \"y\""},
        {"{\"t\":1,\"type\":\"key_down\",\"key\":\"F1\"}\n", "run.jsonl:1: unknown key \"F1\""},
        {"{\"t\":1,\"type\":\"key_up\"}\n", "run.jsonl:1: a key event needs a \"key\" text"},
        {"{\"t\":1,\"type\":\"pause\"}\n{\"t\":1,\"type\":\"key_up\",\"key\":\"W\",\"kye\":1}\n",
         "run.jsonl:2: \"kye\" is not a key of an input event (they are t, type, x, y, key)"},
        {"{\"t\":1,\"type\":\"pause\"}\n{\"t\":1,\"type\":\"pointer_down\",\"x\":1e300,\"y\":0}\n",
         "run.jsonl:2: \"x\" and \"y\" are screen pixels, from -100000 to 100000"},
        {"{\"t\":1,\"type\":\"pointer_move\",\"x\":0,\"y\":-3e38}\n",
         "run.jsonl:1: \"x\" and \"y\" are screen pixels, from -100000 to 100000"},
        {"{\"t\":1,\"type\":\"pause\",\"extra\":" + std::string(100000, '[') + std::string(100000, ']') + "}\n",
         "run.jsonl:1: an event is one flat JSON object, with nothing nested inside"},
    };
    for (const Case& c : cases) {
        auto result = InputTimeline::Parse(c.text, "run.jsonl");
        // Fatal, because std::get throws when the text was accepted and the result holds a
        // timeline.
        ASSERT_TRUE(std::holds_alternative<TimelineError>(result)) << c.message;
        EXPECT_EQ(std::get<TimelineError>(result).message, c.message);
    }
}
