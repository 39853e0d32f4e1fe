#include "engine/animation/AnimatorControllerLoader.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <sstream>

namespace Engine {

namespace {

using Json = nlohmann::json;

// Reads one document and throws with the file and the place of the first fault.
class Reader {
public:
    Reader(std::string_view source, const StateMachineBehaviourFactory& behaviours)
        : source_(source), behaviours_(behaviours) {}

    std::shared_ptr<const AnimatorController> Read(const Json& document) {
        auto controller = std::make_shared<AnimatorController>();
        RequireObject(document, "", {"name", "parameters", "clips", "states", "defaultState", "anyState"});
        controller->name = OptionalString(document, "", "name", "");
        ReadParameters(document, *controller);
        ReadClips(document, *controller);
        ReadStates(document, *controller);
        return controller;
    }

private:
    [[noreturn]] void Fail(const std::string& place, const std::string& what) const {
        std::string message(source_);
        message += ": ";
        if (!place.empty()) message += place + ": ";
        throw AnimatorControllerError(message + what);
    }

    static std::string Quote(std::string_view text) { return "\"" + std::string(text) + "\""; }
    static std::string Item(const std::string& place, std::string_view list, std::size_t index) {
        return (place.empty() ? "" : place + ".") + std::string(list) + "[" + std::to_string(index) + "]";
    }
    static std::string Field(const std::string& place, std::string_view key) {
        return (place.empty() ? "" : place + ".") + std::string(key);
    }

    void RequireObject(const Json& value, const std::string& place, std::initializer_list<std::string_view> keys) {
        if (!value.is_object()) Fail(place, "expected an object");
        for (auto it = value.begin(); it != value.end(); ++it)
            if (std::find(keys.begin(), keys.end(), it.key()) == keys.end())
                Fail(place, "unknown key " + Quote(it.key()));
    }

    const Json* Optional(const Json& object, std::string_view key) const {
        auto it = object.find(key);
        return it == object.end() ? nullptr : &*it;
    }

    const Json& Required(const Json& object, const std::string& place, std::string_view key) {
        const Json* value = Optional(object, key);
        if (!value) Fail(place, "missing " + Quote(key));
        return *value;
    }

    std::string String(const Json& value, const std::string& place) {
        if (!value.is_string() || value.get_ref<const std::string&>().empty())
            Fail(place, "expected a non-empty text");
        return value.get<std::string>();
    }

    std::string OptionalString(const Json& object, const std::string& place, std::string_view key,
                               std::string fallback) {
        const Json* value = Optional(object, key);
        return value ? String(*value, Field(place, key)) : fallback;
    }

    float Number(const Json& value, const std::string& place) {
        if (!value.is_number()) Fail(place, "expected a number");
        return value.get<float>();
    }

    float OptionalNumber(const Json& object, const std::string& place, std::string_view key, float fallback) {
        const Json* value = Optional(object, key);
        return value ? Number(*value, Field(place, key)) : fallback;
    }

    bool Bool(const Json& value, const std::string& place) {
        if (!value.is_boolean()) Fail(place, "expected true or false");
        return value.get<bool>();
    }

    bool OptionalBool(const Json& object, const std::string& place, std::string_view key, bool fallback) {
        const Json* value = Optional(object, key);
        return value ? Bool(*value, Field(place, key)) : fallback;
    }

    const Json& List(const Json& object, const std::string& place, std::string_view key) {
        static const Json empty = Json::array();
        const Json* value = Optional(object, key);
        if (!value) return empty;
        if (!value->is_array()) Fail(Field(place, key), "expected a list");
        return *value;
    }

    Vec3 Vector(const Json& value, const std::string& place) {
        if (!value.is_array() || value.size() != 3) Fail(place, "expected a list of 3 numbers");
        return {Number(value[0], place), Number(value[1], place), Number(value[2], place)};
    }

    // --- parameters

    void ReadParameters(const Json& document, AnimatorController& controller) {
        const Json& list = List(document, "", "parameters");
        for (std::size_t i = 0; i < list.size(); ++i) {
            std::string place = Item("", "parameters", i);
            const Json& item = list[i];
            RequireObject(item, place, {"name", "type", "default"});
            AnimatorParameter parameter;
            parameter.name = String(Required(item, place, "name"), Field(place, "name"));
            parameter.hash = StringToHash(parameter.name);
            if (controller.FindParameter(parameter.name) >= 0)
                Fail(place, "a second parameter named " + Quote(parameter.name));
            std::string type = String(Required(item, place, "type"), Field(place, "type"));
            if (type == "float") {
                parameter.type = AnimatorParameterType::Float;
                parameter.defaultFloat = OptionalNumber(item, place, "default", 0);
            } else if (type == "bool") {
                parameter.type = AnimatorParameterType::Bool;
                parameter.defaultBool = OptionalBool(item, place, "default", false);
            } else if (type == "trigger") {
                parameter.type = AnimatorParameterType::Trigger;
                parameter.defaultBool = OptionalBool(item, place, "default", false);
            } else {
                Fail(Field(place, "type"), "expected \"float\", \"bool\" or \"trigger\", not " + Quote(type));
            }
            controller.parameters.push_back(std::move(parameter));
        }
    }

    // --- clips

    void ReadClips(const Json& document, AnimatorController& controller) {
        const Json& list = List(document, "", "clips");
        for (std::size_t i = 0; i < list.size(); ++i) {
            std::string place = Item("", "clips", i);
            const Json& item = list[i];
            RequireObject(item, place, {"name", "length", "loop", "events", "tracks"});
            AnimationClip clip;
            clip.name = String(Required(item, place, "name"), Field(place, "name"));
            for (const AnimationClip& other : controller.clips)
                if (other.name == clip.name) Fail(place, "a second clip named " + Quote(clip.name));
            place += " (" + Quote(clip.name) + ")";
            clip.length = Number(Required(item, place, "length"), Field(place, "length"));
            if (!(clip.length > 0)) Fail(Field(place, "length"), "must be greater than 0");
            clip.loop = OptionalBool(item, place, "loop", false);
            ReadEvents(item, place, clip);
            ReadTracks(item, place, clip);
            controller.clips.push_back(std::move(clip));
        }
    }

    float ClipTime(const Json& object, const std::string& place, const AnimationClip& clip) {
        float time = Number(Required(object, place, "time"), Field(place, "time"));
        if (time < 0 || time > clip.length)
            Fail(Field(place, "time"), "must lie within the clip, 0 to " + FormatNumber(clip.length));
        return time;
    }

    static std::string FormatNumber(float value) {
        std::ostringstream text;
        text << value;
        return text.str();
    }

    void ReadEvents(const Json& item, const std::string& clipPlace, AnimationClip& clip) {
        const Json& list = List(item, clipPlace, "events");
        for (std::size_t i = 0; i < list.size(); ++i) {
            std::string place = Item(clipPlace, "events", i);
            RequireObject(list[i], place, {"time", "function", "argument"});
            AnimationEvent event;
            event.time = ClipTime(list[i], place, clip);
            event.function = String(Required(list[i], place, "function"), Field(place, "function"));
            if (const Json* argument = Optional(list[i], "argument")) {
                if (argument->is_number_integer()) event.argument = argument->get<int>();
                else if (argument->is_number()) event.argument = argument->get<float>();
                else if (argument->is_string()) event.argument = argument->get<std::string>();
                else Fail(Field(place, "argument"), "expected a number or a text");
            }
            clip.events.push_back(std::move(event));
        }
        std::stable_sort(clip.events.begin(), clip.events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    }

    void ReadTracks(const Json& item, const std::string& clipPlace, AnimationClip& clip) {
        const Json& list = List(item, clipPlace, "tracks");
        for (std::size_t i = 0; i < list.size(); ++i) {
            std::string place = Item(clipPlace, "tracks", i);
            RequireObject(list[i], place, {"path", "property", "keys"});
            ClipTrack track;
            if (const Json* path = Optional(list[i], "path")) {
                if (!path->is_string()) Fail(Field(place, "path"), "expected a text");
                track.path = path->get<std::string>();
            }
            std::string property = String(Required(list[i], place, "property"), Field(place, "property"));
            if (property == "position") track.property = ClipProperty::Position;
            else if (property == "rotation") track.property = ClipProperty::Rotation;
            else if (property == "scale") track.property = ClipProperty::Scale;
            else Fail(Field(place, "property"), "expected \"position\", \"rotation\" or \"scale\", not " + Quote(property));
            for (const ClipTrack& other : clip.tracks)
                if (other.path == track.path && other.property == track.property)
                    Fail(place, "a second " + property + " track for " + Quote(track.path));

            const Json& keys = List(list[i], place, "keys");
            if (keys.empty()) Fail(Field(place, "keys"), "a track needs at least one key");
            for (std::size_t k = 0; k < keys.size(); ++k) {
                std::string keyPlace = Item(place, "keys", k);
                RequireObject(keys[k], keyPlace, {"time", "value"});
                ClipTrack::Key key;
                key.time = ClipTime(keys[k], keyPlace, clip);
                Vec3 value = Vector(Required(keys[k], keyPlace, "value"), Field(keyPlace, "value"));
                if (track.property == ClipProperty::Rotation) key.rotation = FromEuler(value);
                else key.value = value;
                if (!track.keys.empty() && key.time < track.keys.back().time)
                    Fail(Field(keyPlace, "time"), "keys must be in order of time");
                track.keys.push_back(key);
            }
            clip.tracks.push_back(std::move(track));
        }
    }

    // --- states and transitions

    void ReadStates(const Json& document, AnimatorController& controller) {
        const Json& list = List(document, "", "states");
        if (list.empty()) Fail("states", "a controller needs at least one state");
        // Names first, so that transitions may lead to states further down.
        for (std::size_t i = 0; i < list.size(); ++i) {
            std::string place = Item("", "states", i);
            if (!list[i].is_object()) Fail(place, "expected an object");
            AnimatorState state;
            state.name = String(Required(list[i], place, "name"), Field(place, "name"));
            state.hash = StringToHash(state.name);
            if (controller.FindState(state.name) >= 0) Fail(place, "a second state named " + Quote(state.name));
            controller.states.push_back(std::move(state));
        }
        for (std::size_t i = 0; i < list.size(); ++i) {
            AnimatorState& state = controller.states[i];
            std::string place = Item("", "states", i) + " (" + Quote(state.name) + ")";
            const Json& item = list[i];
            RequireObject(item, place, {"name", "clip", "speed", "behaviours", "transitions"});
            if (const Json* clip = Optional(item, "clip")) {
                std::string clipName = String(*clip, Field(place, "clip"));
                auto found = std::find_if(controller.clips.begin(), controller.clips.end(),
                                          [&](const AnimationClip& c) { return c.name == clipName; });
                if (found == controller.clips.end()) Fail(Field(place, "clip"), "no clip named " + Quote(clipName));
                state.clip = static_cast<int>(found - controller.clips.begin());
            }
            state.speed = OptionalNumber(item, place, "speed", 1);
            if (state.speed < 0) Fail(Field(place, "speed"), "must be 0 or more");
            ReadBehaviours(item, place, state);
            const Json& transitions = List(item, place, "transitions");
            for (std::size_t t = 0; t < transitions.size(); ++t)
                state.transitions.push_back(
                    ReadTransition(transitions[t], Item(place, "transitions", t), controller, false));
        }
        const Json& any = List(document, "", "anyState");
        for (std::size_t t = 0; t < any.size(); ++t)
            controller.anyStateTransitions.push_back(ReadTransition(any[t], Item("", "anyState", t), controller, true));
        if (const Json* name = Optional(document, "defaultState")) {
            std::string stateName = String(*name, "defaultState");
            controller.defaultState = controller.FindState(stateName);
            if (controller.defaultState < 0) Fail("defaultState", "no state named " + Quote(stateName));
        }
    }

    void ReadBehaviours(const Json& item, const std::string& statePlace, AnimatorState& state) {
        const Json& list = List(item, statePlace, "behaviours");
        for (std::size_t i = 0; i < list.size(); ++i) {
            std::string place = Item(statePlace, "behaviours", i);
            if (!list[i].is_object()) Fail(place, "expected an object");
            AnimatorBehaviourSpec spec;
            spec.type = String(Required(list[i], place, "type"), Field(place, "type"));
            const StateMachineBehaviourFactory::Make* make = behaviours_.Find(spec.type);
            if (!make) Fail(Field(place, "type"), "no state behaviour type named " + Quote(spec.type));
            spec.make = *make;
            Json fields = list[i];
            fields.erase("type");
            spec.fields = std::make_shared<const Json>(std::move(fields));
            try {
                (void)spec.make(*spec.fields); // a fault in the fields shows now, not at play
            } catch (const std::exception& error) {
                Fail(place, error.what());
            }
            state.behaviours.push_back(std::move(spec));
        }
    }

    AnimatorTransition ReadTransition(const Json& item, const std::string& place,
                                      const AnimatorController& controller, bool fromAnyState) {
        if (fromAnyState) RequireObject(item, place, {"to", "conditions", "exitTime", "canTransitionToSelf"});
        else RequireObject(item, place, {"to", "conditions", "exitTime"});
        AnimatorTransition transition;
        std::string to = String(Required(item, place, "to"), Field(place, "to"));
        transition.destination = controller.FindState(to);
        if (transition.destination < 0) Fail(Field(place, "to"), "no state named " + Quote(to));
        if (const Json* exit = Optional(item, "exitTime")) {
            transition.hasExitTime = true;
            transition.exitTime = Number(*exit, Field(place, "exitTime"));
            if (transition.exitTime < 0) Fail(Field(place, "exitTime"), "must be 0 or more");
        }
        transition.canTransitionToSelf = OptionalBool(item, place, "canTransitionToSelf", false);
        const Json& conditions = List(item, place, "conditions");
        for (std::size_t c = 0; c < conditions.size(); ++c)
            transition.conditions.push_back(ReadCondition(conditions[c], Item(place, "conditions", c), controller));
        if (transition.conditions.empty() && !transition.hasExitTime)
            Fail(place, "a transition needs conditions or an exit time (else it fires every frame)");
        return transition;
    }

    AnimatorCondition ReadCondition(const Json& item, const std::string& place, const AnimatorController& controller) {
        RequireObject(item, place, {"parameter", "is", "greater", "less"});
        AnimatorCondition condition;
        std::string name = String(Required(item, place, "parameter"), Field(place, "parameter"));
        condition.parameter = controller.FindParameter(name);
        if (condition.parameter < 0) Fail(Field(place, "parameter"), "no parameter named " + Quote(name));
        const Json* is = Optional(item, "is");
        const Json* greater = Optional(item, "greater");
        const Json* less = Optional(item, "less");
        switch (controller.parameters[static_cast<std::size_t>(condition.parameter)].type) {
        case AnimatorParameterType::Bool:
            if (!is || greater || less) Fail(place, "a bool condition takes \"is\": true or false");
            condition.mode = Bool(*is, Field(place, "is")) ? AnimatorConditionMode::If : AnimatorConditionMode::IfNot;
            break;
        case AnimatorParameterType::Trigger:
            if (is || greater || less) Fail(place, "a trigger condition takes nothing but the parameter");
            condition.mode = AnimatorConditionMode::If;
            break;
        case AnimatorParameterType::Float:
            if (is || (greater != nullptr) == (less != nullptr))
                Fail(place, "a float condition takes either \"greater\" or \"less\"");
            condition.mode = greater ? AnimatorConditionMode::Greater : AnimatorConditionMode::Less;
            condition.threshold = Number(greater ? *greater : *less, Field(place, greater ? "greater" : "less"));
            break;
        }
        return condition;
    }

    std::string_view source_;
    const StateMachineBehaviourFactory& behaviours_;
};

} // namespace

std::shared_ptr<const AnimatorController> ReadAnimatorController(const nlohmann::json& document,
                                                                 std::string_view source,
                                                                 const StateMachineBehaviourFactory& behaviours) {
    return Reader(source, behaviours).Read(document);
}

std::shared_ptr<const AnimatorController> LoadAnimatorControllerFile(const std::string& path,
                                                                     const StateMachineBehaviourFactory& behaviours) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw AnimatorControllerError(path + ": cannot open the file");
    Json document;
    try {
        document = Json::parse(file);
    } catch (const Json::parse_error& error) {
        // The parser's text gives the line and column of the fault.
        throw AnimatorControllerError(path + ": not valid JSON: " + error.what());
    }
    return ReadAnimatorController(document, path, behaviours);
}

} // namespace Engine
