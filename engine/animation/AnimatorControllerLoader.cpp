/*
 * Turns the JSON of an animator controller into an AnimatorController, throwing
 * AnimatorControllerError at the first fault found, so that a caller gets a whole controller or
 * none. Text is parsed into a DataNode tree, and Reader walks that tree once for parameters, once
 * for clips and twice for states. The order matters, because clip, state and parameter names are
 * looked up among what is already read and stored as indices into the controller's vectors. Along
 * with each node goes its place, a path such as clips[0].events[2] that grows on the way down and
 * ends up in the error message.
 */
#include "engine/animation/AnimatorControllerLoader.hpp"

#include "engine/scene/DataNode.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>

namespace Engine {

namespace {

// Reads one document and throws with the file, the line and the place of the first fault.
class Reader {
public:
    Reader(const std::string& path, const StateMachineBehaviourFactory& behaviours)
        : path_(path), behaviours_(behaviours) {}

    std::unique_ptr<AnimatorController> Read(std::string_view text) {
        DataNode document;
        try {
            document = ParseData(text);
        } catch (const DataError& error) {
            // A parse error has a line but no place in the tree yet, so the message has the shape
            // of Fail's without the place.
            throw AnimatorControllerError(path_ + ":" + std::to_string(error.Line()) + ": " + error.Detail());
        }
        return Read(document);
    }

    // Both overloads end here. The controller is held by a unique_ptr while it is filled, so a
    // throw from any reader below frees the half-built one.
    std::unique_ptr<AnimatorController> Read(const DataNode& document) {
        auto controller = std::make_unique<AnimatorController>();
        // stem() drops the folders and the last extension only: a path ending in
        // animators/door.json gives "door", and door.v2.json gives "door.v2".
        controller->SetName(std::filesystem::path(path_).stem().string());
        RequireObject(document, "", {"parameters", "clips", "states", "defaultState", "anyState"});
        // Parameters and clips must come before states: a state finds its clip, and a condition
        // its parameter, by searching what the controller holds by then.
        ReadParameters(document, *controller);
        ReadClips(document, *controller);
        ReadStates(document, *controller);
        return controller;
    }

private:
    // Builds "path:line: place: what", for instance door.json:12: clips[0] ("Open").length: must
    // be greater than 0. It never returns, which is why callers go on to use a pointer or index
    // right after the check without an else.
    [[noreturn]] void Fail(const DataNode& node, const std::string& place, const std::string& what) const {
        std::string message = path_ + ":" + std::to_string(node.Line()) + ": ";
        if (!place.empty()) message += place + ": ";
        throw AnimatorControllerError(message + what);
    }

    static std::string Quote(std::string_view text) { return "\"" + std::string(text) + "\""; }
    // Extends a place by a list element: Item("", "clips", 0) gives clips[0], and Item("clips[0]",
    // "events", 2) gives clips[0].events[2]. The empty place stands for the document itself and
    // adds no dot.
    static std::string Item(const std::string& place, std::string_view list, std::size_t index) {
        return (place.empty() ? "" : place + ".") + std::string(list) + "[" + std::to_string(index) + "]";
    }
    static std::string Field(const std::string& place, std::string_view key) {
        return (place.empty() ? "" : place + ".") + std::string(key);
    }
    static std::string FormatNumber(float value) {
        std::ostringstream text;
        text << value;
        return text.str();
    }

    // Refuses unknown keys as well as non-objects. Without this a misspelt optional key, such as
    // "lop" for "loop", would silently leave the default in force. A new key in the format must
    // therefore be added to the list its reader passes here.
    void RequireObject(const DataNode& node, const std::string& place, std::initializer_list<std::string_view> keys) {
        if (!node.IsObject()) Fail(node, place, std::string("expected an object, found ") + node.Describe());
        for (auto& [key, value] : node.Members())
            if (std::find(keys.begin(), keys.end(), key) == keys.end()) Fail(value, place, "unknown key " + Quote(key));
    }

    // A missing key has no node of its own, so the fault is reported at the line of the object
    // that should hold it.
    const DataNode& Required(const DataNode& object, const std::string& place, std::string_view key) {
        const DataNode* value = object.Find(key);
        if (!value) Fail(object, place, "missing " + Quote(key));
        return *value;
    }

    // Refuses the empty text too. A key that may be empty, like the path of a track, has to be
    // read without this function.
    std::string Text(const DataNode& node, const std::string& place) {
        if (!node.IsText() || node.AsText().empty()) Fail(node, place, "expected a non-empty text");
        return node.AsText();
    }

    // Checks the kind only; limits such as "0 or more" are left to the callers, which know the
    // rule for their field.
    float Number(const DataNode& node, const std::string& place) {
        if (!node.IsNumber()) Fail(node, place, std::string("expected a number, found ") + node.Describe());
        return static_cast<float>(node.AsNumber());
    }

    // The fallback stands in for an absent key only. A key that is present with the wrong kind of
    // value is still a fault, as in OptionalBool and List.
    float OptionalNumber(const DataNode& object, const std::string& place, std::string_view key, float fallback) {
        const DataNode* value = object.Find(key);
        return value ? Number(*value, Field(place, key)) : fallback;
    }

    bool Bool(const DataNode& node, const std::string& place) {
        if (!node.IsBool()) Fail(node, place, std::string("expected true or false, found ") + node.Describe());
        return node.AsBool();
    }

    bool OptionalBool(const DataNode& object, const std::string& place, std::string_view key, bool fallback) {
        const DataNode* value = object.Find(key);
        return value ? Bool(*value, Field(place, key)) : fallback;
    }

    // A missing list reads as an empty one, so callers loop without a separate check. The empty
    // vector is static because a reference to it is returned.
    const std::vector<DataNode>& List(const DataNode& object, const std::string& place, std::string_view key) {
        static const std::vector<DataNode> empty;
        const DataNode* value = object.Find(key);
        if (!value) return empty;
        if (!value->IsArray())
            Fail(*value, Field(place, key), std::string("expected a list, found ") + value->Describe());
        return value->Items();
    }

    // A component that is not a number is reported under the place of the whole list, without its
    // index.
    Vec3 Vector(const DataNode& node, const std::string& place) {
        if (!node.IsArray() || node.Items().size() != 3) Fail(node, place, "expected a list of 3 numbers");
        const auto& items = node.Items();
        return {Number(items[0], place), Number(items[1], place), Number(items[2], place)};
    }

    // --- parameters

    void ReadParameters(const DataNode& document, AnimatorController& controller) {
        const auto& list = List(document, "", "parameters");
        for (std::size_t i = 0; i < list.size(); ++i) {
            std::string place = Item("", "parameters", i);
            const DataNode& item = list[i];
            RequireObject(item, place, {"name", "type", "default"});
            AnimatorParameter parameter;
            parameter.name = Text(Required(item, place, "name"), Field(place, "name"));
            parameter.hash = StringToHash(parameter.name);
            // Searches the parameters added so far, so it must run before this one is pushed.
            // Unique names keep the index that a condition stores unambiguous.
            if (controller.FindParameter(parameter.name) >= 0)
                Fail(item, place, "a second parameter named " + Quote(parameter.name));
            const DataNode& typeNode = Required(item, place, "type");
            // The type decides which kind of default is legal: "default": true is a fault for a
            // float, and "default": 1 is one for a bool or trigger.
            std::string type = Text(typeNode, Field(place, "type"));
            if (type == "float") {
                parameter.type = AnimatorParameterType::Float;
                parameter.defaultFloat = OptionalNumber(item, place, "default", 0);
            } else if (type == "bool" || type == "trigger") {
                parameter.type = type == "bool" ? AnimatorParameterType::Bool : AnimatorParameterType::Trigger;
                // A trigger shares defaultBool with bools; with true it starts out set.
                parameter.defaultBool = OptionalBool(item, place, "default", false);
            } else {
                Fail(typeNode, Field(place, "type"), "expected \"float\", \"bool\" or \"trigger\", not " + Quote(type));
            }
            controller.parameters.push_back(std::move(parameter));
        }
    }

    // --- clips

    void ReadClips(const DataNode& document, AnimatorController& controller) {
        const auto& list = List(document, "", "clips");
        for (std::size_t i = 0; i < list.size(); ++i) {
            std::string place = Item("", "clips", i);
            const DataNode& item = list[i];
            RequireObject(item, place, {"name", "length", "loop", "events", "tracks"});
            AnimationClip clip;
            clip.name = Text(Required(item, place, "name"), Field(place, "name"));
            for (const AnimationClip& other : controller.clips)
                if (other.name == clip.name) Fail(item, place, "a second clip named " + Quote(clip.name));
            // From here on places carry the clip's name as well, as in clips[0]
            // ("Open").events[1].time. It is added only once the name is read and known to be
            // unique.
            place += " (" + Quote(clip.name) + ")";
            const DataNode& length = Required(item, place, "length");
            clip.length = Number(length, Field(place, "length"));
            // Written as a negated comparison so that a NaN, for which every comparison is false,
            // is refused along with zero and negative lengths.
            if (!(clip.length > 0)) Fail(length, Field(place, "length"), "must be greater than 0");
            clip.loop = OptionalBool(item, place, "loop", false);
            // Events and tracks are checked against clip.length in ClipTime, so the length must be
            // read before them.
            ReadEvents(item, place, clip);
            ReadTracks(item, place, clip);
            controller.clips.push_back(std::move(clip));
        }
    }

    // Reads the "time" of an event or a key. Both ends count as inside: in a clip of length 1.5,
    // the times 0 and 1.5 pass and 1.6 is a fault.
    float ClipTime(const DataNode& object, const std::string& place, const AnimationClip& clip) {
        const DataNode& node = Required(object, place, "time");
        float time = Number(node, Field(place, "time"));
        if (time < 0 || time > clip.length)
            Fail(node, Field(place, "time"), "must lie within the clip, 0 to " + FormatNumber(clip.length));
        return time;
    }

    void ReadEvents(const DataNode& item, const std::string& clipPlace, AnimationClip& clip) {
        const auto& list = List(item, clipPlace, "events");
        for (std::size_t i = 0; i < list.size(); ++i) {
            std::string place = Item(clipPlace, "events", i);
            RequireObject(list[i], place, {"time", "function", "argument"});
            AnimationEvent event;
            event.time = ClipTime(list[i], place, clip);
            event.function = Text(Required(list[i], place, "function"), Field(place, "function"));
            // Any kind of value is accepted here. Whether it fits is decided during play, when the
            // animator knows the parameter type of the operation the event reaches.
            if (const DataNode* argument = list[i].Find("argument")) event.argument = *argument;
            clip.events.push_back(std::move(event));
        }
        // The file may list events in any order, but the animator fires them in order of time. The
        // sort is stable so that events at the same time keep their order in the file: A at 0.5, B
        // at 0.2, C at 0.5 become B, A, C.
        std::stable_sort(clip.events.begin(), clip.events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    }

    void ReadTracks(const DataNode& item, const std::string& clipPlace, AnimationClip& clip) {
        const auto& list = List(item, clipPlace, "tracks");
        for (std::size_t i = 0; i < list.size(); ++i) {
            std::string place = Item(clipPlace, "tracks", i);
            RequireObject(list[i], place, {"path", "property", "keys"});
            ClipTrack track;
            if (const DataNode* path = list[i].Find("path")) {
                // An empty path is allowed, so this checks the kind itself rather than calling
                // Text.
                if (!path->IsText()) Fail(*path, Field(place, "path"), "expected a text");
                track.path = path->AsText();
            }
            const DataNode& propertyNode = Required(list[i], place, "property");
            std::string property = Text(propertyNode, Field(place, "property"));
            if (property == "position") track.property = ClipProperty::Position;
            else if (property == "rotation") track.property = ClipProperty::Rotation;
            else if (property == "scale") track.property = ClipProperty::Scale;
            else
                Fail(propertyNode, Field(place, "property"),
                     "expected \"position\", \"rotation\" or \"scale\", not " + Quote(property));
            // One object may have a track for each property, but not two for the same one, since
            // both would set the same value. Position and rotation for "Lid" pass; a second
            // position track for "Lid" is a fault.
            for (const ClipTrack& other : clip.tracks)
                if (other.path == track.path && other.property == track.property)
                    Fail(list[i], place, "a second " + property + " track for " + Quote(track.path));

            const auto& keys = List(list[i], place, "keys");
            // Covers both a missing "keys" and an empty list, as List returns an empty vector for
            // either. Every track that is stored therefore has a first and a last key.
            if (keys.empty()) Fail(list[i], Field(place, "keys"), "a track needs at least one key");
            for (std::size_t k = 0; k < keys.size(); ++k) {
                std::string keyPlace = Item(place, "keys", k);
                RequireObject(keys[k], keyPlace, {"time", "value"});
                ClipTrack::Key key;
                key.time = ClipTime(keys[k], keyPlace, clip);
                // The file gives three numbers whatever the property. For a rotation they are
                // Euler angles, converted once here and stored in key.rotation; position and scale
                // go to key.value.
                Vec3 value = Vector(Required(keys[k], keyPlace, "value"), Field(keyPlace, "value"));
                if (track.property == ClipProperty::Rotation) key.rotation = FromEuler(value);
                else key.value = value;
                // Unlike events, keys are not sorted: a step back in time is a fault. Equal times
                // pass, so 0, 0.5, 0.5, 1 is accepted, while 0, 0.5, 0.4 fails at the third key.
                if (!track.keys.empty() && key.time < track.keys.back().time)
                    Fail(keys[k], Field(keyPlace, "time"), "keys must be in order of time");
                track.keys.push_back(key);
            }
            clip.tracks.push_back(std::move(track));
        }
    }

    // --- states and transitions

    void ReadStates(const DataNode& document, AnimatorController& controller) {
        const auto& list = List(document, "", "states");
        // Also makes the initial defaultState of 0 a valid index when the document names no
        // default.
        if (list.empty()) Fail(document, "states", "a controller needs at least one state");
        // Names first, so that transitions may lead to states further down.
        for (std::size_t i = 0; i < list.size(); ++i) {
            std::string place = Item("", "states", i);
            // Only what the name needs is checked in this pass; unknown keys are caught by
            // RequireObject in the second one.
            if (!list[i].IsObject()) Fail(list[i], place, "expected an object");
            AnimatorState state;
            state.name = Text(Required(list[i], place, "name"), Field(place, "name"));
            state.hash = StringToHash(state.name);
            if (controller.FindState(state.name) >= 0)
                Fail(list[i], place, "a second state named " + Quote(state.name));
            // Exactly one state is added per list item, so states[i] belongs to list[i]. The
            // second pass relies on this.
            controller.states.push_back(std::move(state));
        }
        for (std::size_t i = 0; i < list.size(); ++i) {
            // The reference stays valid through the iteration because the second pass adds no
            // states; growing the vector here would leave it dangling.
            AnimatorState& state = controller.states[i];
            std::string place = Item("", "states", i) + " (" + Quote(state.name) + ")";
            const DataNode& item = list[i];
            RequireObject(item, place, {"name", "clip", "speed", "behaviours", "transitions"});
            if (const DataNode* clip = item.Find("clip")) {
                std::string clipName = Text(*clip, Field(place, "clip"));
                auto found = std::find_if(controller.clips.begin(), controller.clips.end(),
                                          [&](const AnimationClip& c) { return c.name == clipName; });
                if (found == controller.clips.end())
                    Fail(*clip, Field(place, "clip"), "no clip named " + Quote(clipName));
                // The distance from the start of the vector is the clip's index. A state without
                // the key keeps -1.
                state.clip = static_cast<int>(found - controller.clips.begin());
            }
            state.speed = OptionalNumber(item, place, "speed", 1);
            // Find cannot return null here: the fallback is 1, so a negative speed can only have
            // come from the key itself.
            if (state.speed < 0) Fail(*item.Find("speed"), Field(place, "speed"), "must be 0 or more");
            ReadBehaviours(item, place, state);
            const auto& transitions = List(item, place, "transitions");
            for (std::size_t t = 0; t < transitions.size(); ++t)
                state.transitions.push_back(
                    ReadTransition(transitions[t], Item(place, "transitions", t), controller, false));
        }
        // The transitions from any state go through the same reader, with the flag that makes
        // "canTransitionToSelf" a legal key for them alone.
        const auto& any = List(document, "", "anyState");
        for (std::size_t t = 0; t < any.size(); ++t)
            controller.anyStateTransitions.push_back(ReadTransition(any[t], Item("", "anyState", t), controller, true));
        if (const DataNode* name = document.Find("defaultState")) {
            std::string stateName = Text(*name, "defaultState");
            // FindState gives a negative value for an unknown name. Without the key the first
            // state in the file stays the default.
            controller.defaultState = controller.FindState(stateName);
            if (controller.defaultState < 0) Fail(*name, "defaultState", "no state named " + Quote(stateName));
        }
    }

    void ReadBehaviours(const DataNode& item, const std::string& statePlace, AnimatorState& state) {
        const auto& list = List(item, statePlace, "behaviours");
        for (std::size_t i = 0; i < list.size(); ++i) {
            std::string place = Item(statePlace, "behaviours", i);
            // RequireObject is not used, because the legal keys depend on the behaviour's type and
            // are not known here.
            if (!list[i].IsObject()) Fail(list[i], place, "expected an object");
            StateBehaviourRecipe recipe;
            const DataNode& typeNode = Required(list[i], place, "type");
            recipe.type = Text(typeNode, Field(place, "type"));
            const StateMachineBehaviourFactory::Make* make = behaviours_.Find(recipe.type);
            if (!make) Fail(typeNode, Field(place, "type"), "no state behaviour type named " + Quote(recipe.type));
            recipe.make = *make;
            // Rebuilds the object without "type", so the behaviour sees only its own keys. The new
            // node takes the line of the original, which keeps faults pointing into the file.
            DataNode fields = DataNode::Object(list[i].Line());
            for (auto& [key, value] : list[i].Members())
                if (key != "type") fields.AddMember(key, value);
            // The fields are immutable and shared, so copies of a recipe refer to one node.
            recipe.fields = std::make_shared<const DataNode>(std::move(fields));
            try {
                (void)recipe.make(*recipe.fields); // a fault in the fields shows now, not at play
            } catch (const DataError& error) {
                // Within() is appended to the place as it stands, so the message leads from the
                // state through the behaviour to the faulty field. Only DataError is translated;
                // any other exception from make passes through unchanged.
                throw AnimatorControllerError(path_ + ":" + std::to_string(error.Line()) + ": " + place +
                                              error.Within() + ": " + error.Detail());
            }
            state.behaviours.push_back(std::move(recipe));
        }
    }

    // Needs every state to be named and every parameter to be read already. The names "to" and
    // "parameter" become indices here, so play needs no lookup by name for them.
    AnimatorTransition ReadTransition(const DataNode& item, const std::string& place,
                                      const AnimatorController& controller, bool fromAnyState) {
        if (fromAnyState) RequireObject(item, place, {"to", "conditions", "exitTime", "canTransitionToSelf"});
        else RequireObject(item, place, {"to", "conditions", "exitTime"});
        AnimatorTransition transition;
        const DataNode& toNode = Required(item, place, "to");
        std::string to = Text(toNode, Field(place, "to"));
        transition.destination = controller.FindState(to);
        if (transition.destination < 0) Fail(toNode, Field(place, "to"), "no state named " + Quote(to));
        if (const DataNode* exit = item.Find("exitTime")) {
            // A separate flag is needed because 0 is a legal exit time and cannot also mean
            // "none".
            transition.hasExitTime = true;
            transition.exitTime = Number(*exit, Field(place, "exitTime"));
            // There is no upper limit: the time is normalized, so 2.5 means halfway through the
            // third play of a looping state.
            if (transition.exitTime < 0) Fail(*exit, Field(place, "exitTime"), "must be 0 or more");
        }
        // For a transition of a single state the key has already been refused above, so this
        // always gives false there.
        transition.canTransitionToSelf = OptionalBool(item, place, "canTransitionToSelf", false);
        const auto& conditions = List(item, place, "conditions");
        for (std::size_t c = 0; c < conditions.size(); ++c)
            transition.conditions.push_back(ReadCondition(conditions[c], Item(place, "conditions", c), controller));
        if (transition.conditions.empty() && !transition.hasExitTime)
            Fail(item, place, "a transition needs conditions or an exit time (else it fires every frame)");
        return transition;
    }

    // The declared type of the parameter decides which of "is", "greater" and "less" may appear. A
    // new parameter type needs a case here, or its conditions would keep the default mode If.
    AnimatorCondition ReadCondition(const DataNode& item, const std::string& place,
                                    const AnimatorController& controller) {
        RequireObject(item, place, {"parameter", "is", "greater", "less"});
        AnimatorCondition condition;
        const DataNode& parameterNode = Required(item, place, "parameter");
        std::string name = Text(parameterNode, Field(place, "parameter"));
        condition.parameter = controller.FindParameter(name);
        if (condition.parameter < 0)
            Fail(parameterNode, Field(place, "parameter"), "no parameter named " + Quote(name));
        const DataNode* is = item.Find("is");
        const DataNode* greater = item.Find("greater");
        const DataNode* less = item.Find("less");
        switch (controller.parameters[static_cast<std::size_t>(condition.parameter)].type) {
        case AnimatorParameterType::Bool:
            if (!is || greater || less) Fail(item, place, "a bool condition takes \"is\": true or false");
            // The wanted value is folded into the mode: "is": true gives If and "is": false gives
            // IfNot, with the threshold left unused at 0.
            condition.mode = Bool(*is, Field(place, "is")) ? AnimatorConditionMode::If : AnimatorConditionMode::IfNot;
            break;
        case AnimatorParameterType::Trigger:
            // A trigger can only be tested for being set, so even "is": true is refused.
            if (is || greater || less) Fail(item, place, "a trigger condition takes nothing but the parameter");
            condition.mode = AnimatorConditionMode::If;
            break;
        case AnimatorParameterType::Float:
            // The two null tests are equal when both keys are present or both are absent, so
            // exactly one must be given. For example, "greater": 0.1 yields mode Greater with
            // threshold 0.1. A range takes two conditions on the same parameter.
            if (is || (greater != nullptr) == (less != nullptr))
                Fail(item, place, "a float condition takes either \"greater\" or \"less\"");
            condition.mode = greater ? AnimatorConditionMode::Greater : AnimatorConditionMode::Less;
            condition.threshold = Number(greater ? *greater : *less, Field(place, greater ? "greater" : "less"));
            break;
        }
        return condition;
    }

    // References, not copies: the path and the factory must outlive the reader. The functions
    // below meet this by using it as a temporary within one expression.
    const std::string& path_;
    const StateMachineBehaviourFactory& behaviours_;
};

// Reads in binary mode, so line ends reach the parser as they are in the file. An empty file gives
// an empty text, and the parser then decides about it.
std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw AnimatorControllerError(path + ": cannot open the file");
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace

// Opens no file: path serves only for the controller's name and for the error messages.
std::unique_ptr<AnimatorController> ReadAnimatorController(std::string_view text, const std::string& path,
                                                           const StateMachineBehaviourFactory& behaviours) {
    return Reader(path, behaviours).Read(text);
}

// For a document that is already parsed; it skips ParseData, and the messages use the line each
// node carries.
std::unique_ptr<AnimatorController> ReadAnimatorController(const DataNode& document, const std::string& path,
                                                           const StateMachineBehaviourFactory& behaviours) {
    return Reader(path, behaviours).Read(document);
}

std::unique_ptr<AnimatorController> LoadAnimatorControllerFile(const std::string& path,
                                                               const StateMachineBehaviourFactory& behaviours) {
    // The text is a temporary that lives until the call returns, long enough for the string_view
    // made from it.
    return ReadAnimatorController(ReadFile(path), path, behaviours);
}

} // namespace Engine
