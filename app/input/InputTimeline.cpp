/*
 * Turns lines of JSON into a list of input events, hands them out as a clock passes their times,
 * and writes one event back as a line. Load reads the bytes and passes them to Parse, which checks
 * line by line and gives up at the first bad one. TakeDue then walks the list with a cursor that
 * only moves forward, which relies on time order: Parse enforces it, while callers of Add have to
 * keep it themselves. Parse and Format share the name tables, so both use the same spelling.
 */
#include "app/input/InputTimeline.hpp"

#include "engine/base/Files.hpp"

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <sstream>

namespace App {

namespace {

// Pointer positions are screen pixels: anything past this is no screen's
// (and a float could not hold it beyond about 3e38).
constexpr double kFarthestPixel = 100000;

struct TypeName {
    TimelineEventType type;
    const char* name;
};
// Parse searches this by name and Format by type. A type without a row here would be written with
// no "type", and Parse refuses such a line.
constexpr std::array kTypeNames{
    TypeName{TimelineEventType::PointerDown, "pointer_down"},
    TypeName{TimelineEventType::PointerMove, "pointer_move"},
    TypeName{TimelineEventType::PointerUp, "pointer_up"},
    TypeName{TimelineEventType::KeyDown, "key_down"},
    TypeName{TimelineEventType::KeyUp, "key_up"},
    TypeName{TimelineEventType::Pause, "pause"},
    TypeName{TimelineEventType::Resume, "resume"},
    TypeName{TimelineEventType::Quit, "quit"},
};

struct KeyNameEntry {
    Engine::KeyCode key;
    const char* name;
};
// Only the keys whose names are longer than one character; KeyFromName and KeyName work out the
// letters.
constexpr std::array kSpecialKeys{
    KeyNameEntry{Engine::KeyCode::UpArrow, "UpArrow"},     KeyNameEntry{Engine::KeyCode::DownArrow, "DownArrow"},
    KeyNameEntry{Engine::KeyCode::LeftArrow, "LeftArrow"}, KeyNameEntry{Engine::KeyCode::RightArrow, "RightArrow"},
    KeyNameEntry{Engine::KeyCode::Escape, "Escape"},       KeyNameEntry{Engine::KeyCode::Space, "Space"},
    KeyNameEntry{Engine::KeyCode::Return, "Return"},
};

bool IsPointer(TimelineEventType type) {
    return type == TimelineEventType::PointerDown || type == TimelineEventType::PointerMove ||
           type == TimelineEventType::PointerUp;
}

bool IsKey(TimelineEventType type) { return type == TimelineEventType::KeyDown || type == TimelineEventType::KeyUp; }

} // namespace

// Longer names must match the table exactly, so "space" finds nothing, nor does an empty name.
std::optional<Engine::KeyCode> KeyFromName(std::string_view name) {
    if (name.size() == 1) {
        Engine::KeyCode key = Engine::KeyForLetter(name[0]);
        if (key != Engine::KeyCode::None) return key;
        return std::nullopt;
    }
    for (auto& entry : kSpecialKeys)
        if (name == entry.name) return entry.key;
    return std::nullopt;
}

// Letters are found by their distance from A, so KeyCode must number A to Z without gaps: W is 22
// past A, and 'A' + 22 is 'W'. "None" is not a name KeyFromName accepts.
std::string KeyName(Engine::KeyCode key) {
    for (auto& entry : kSpecialKeys)
        if (entry.key == key) return entry.name;
    int offset = static_cast<int>(key) - static_cast<int>(Engine::KeyCode::A);
    if (offset >= 0 && offset < 26) return std::string(1, static_cast<char>('A' + offset));
    return "None";
}

std::variant<InputTimeline, TimelineError> InputTimeline::Parse(std::string_view text, const std::string& fileName) {
    InputTimeline timeline;
    std::istringstream lines{std::string(text)};
    std::string line;
    int lineNumber = 0;
    double previousTime = 0;
    while (std::getline(lines, line)) {
        // Counted before blank lines are skipped, so that an error names the line an editor shows.
        ++lineNumber;
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        auto fail = [&](const std::string& why) {
            return TimelineError{fileName + ":" + std::to_string(lineNumber) + ": " + why};
        };
        // An event is one flat object: anything nested inside is dropped as it
        // is read (nothing is built for it, however deep) and refused.
        bool nested = false;
        // The event's own members arrive at depth 1, the contents of a nested value at depth 2,
        // such as "a" in {"t":{"a":1}}. The flag remembers them, since the dropped contents leave
        // no trace in the result.
        auto flat = [&nested](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
            if (depth > 1) nested = true;
            return depth <= 1;
        };
        // The final false turns off exceptions: a syntax error comes back as a discarded value.
        nlohmann::json object = nlohmann::json::parse(line, flat, false);
        if (object.is_discarded() || !object.is_object()) return fail("not a JSON object");
        if (nested) return fail("an event is one flat JSON object, with nothing nested inside");
        TimelineEvent event;
        for (auto& [key, value] : object.items())
            if (key != "t" && key != "type" && key != "x" && key != "y" && key != "key")
                return fail("\"" + key + "\" is not a key of an input event (they are t, type, x, y, key)");
        auto time = object.find("t");
        if (time == object.end() || !time->is_number()) return fail("\"t\" must be a number of seconds");
        event.time = time->get<double>();
        if (event.time < 0) return fail("\"t\" must not be negative");
        // Equal times pass and keep their file order; 0.5 followed by 0.4 is refused.
        if (event.time < previousTime) return fail("events must be in time order");
        previousTime = event.time;
        auto type = object.find("type");
        if (type == object.end() || !type->is_string()) return fail("\"type\" must be a text");
        bool known = false;
        for (auto& entry : kTypeNames)
            if (*type == entry.name) {
                event.type = entry.type;
                known = true;
            }
        // A new event's type is Quit, so without this check an unknown name would pass for a quit.
        if (!known) return fail("unknown event type \"" + type->get<std::string>() + "\"");
        if (IsPointer(event.type)) {
            auto x = object.find("x");
            auto y = object.find("y");
            if (x == object.end() || y == object.end() || !x->is_number() || !y->is_number())
                return fail("a pointer event needs numbers \"x\" and \"y\"");
            // Checked as doubles, before the narrowing to float below; 100000 itself still passes.
            auto onScreen = [](double pixels) { return std::abs(pixels) <= kFarthestPixel; };
            if (!onScreen(x->get<double>()) || !onScreen(y->get<double>()))
                return fail("\"x\" and \"y\" are screen pixels, from -" + std::to_string(int(kFarthestPixel)) + " to " +
                            std::to_string(int(kFarthestPixel)));
            event.position = {x->get<float>(), y->get<float>()};
        }
        if (IsKey(event.type)) {
            auto key = object.find("key");
            if (key == object.end() || !key->is_string()) return fail("a key event needs a \"key\" text");
            auto code = KeyFromName(key->get<std::string>());
            if (!code) return fail("unknown key \"" + key->get<std::string>() + "\"");
            event.key = *code;
        }
        timeline.events_.push_back(event);
    }
    return timeline;
}

// Errors made here set notAFile; those from Parse leave it false, so a caller can tell an
// unreadable path from bad contents.
std::variant<InputTimeline, TimelineError> InputTimeline::Load(const std::string& path) {
    Engine::Files::ReadResult file = Engine::Files::ReadAllBytes(path);
    if (!file) {
        switch (file.Kind()) {
        case Engine::Files::NotRead::Missing: return TimelineError{path + ": no such file", true};
        case Engine::Files::NotRead::NotAFile:
            return TimelineError{path + ": is not a regular file (a timeline is a file of JSON lines)", true};
        case Engine::Files::NotRead::Failed: break;
        }
        return TimelineError{file.Error(), true};
    }
    return Parse(std::string_view(reinterpret_cast<const char*>(file->data()), file->size()), path);
}

// With events at 0.5, 0.6 and 2.0, a call at 1.0 returns the first two and a call at 1.5 an empty
// span. The span points into events_, so use it up before the next Add, which may move the
// storage.
std::span<const TimelineEvent> InputTimeline::TakeDue(double now) {
    std::size_t first = next_;
    while (next_ < events_.size() && events_[next_].time <= now) ++next_;
    return std::span<const TimelineEvent>(events_).subspan(first, next_ - first);
}

std::string InputTimeline::Format(const TimelineEvent& event) {
    // The ordered type keeps the order of insertion, so "t" comes first; the plain json type would
    // sort the keys.
    nlohmann::ordered_json object;
    object["t"] = event.time;
    for (auto& entry : kTypeNames)
        if (entry.type == event.type) object["type"] = entry.name;
    if (IsPointer(event.type)) {
        object["x"] = event.position.x;
        object["y"] = event.position.y;
    }
    if (IsKey(event.type)) object["key"] = KeyName(event.key);
    return object.dump();
}

} // namespace App
